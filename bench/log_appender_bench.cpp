// Records per second through the file log appender, plain and encrypted, beside a plain write(2) loop
// of the same lines (formatted once, one write per line, as the appender flushes every line), measured
// in the same iteration. Each row reports the time of a batch of 1000 records (manual time), our
// records per second, the reference's and time_ratio = ours / ref.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/system_utils.h"
#include "support/rsa_test_keys.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::util;
using Clock = std::chrono::steady_clock;

const int kBatch = 1000;

std::vector<boost::shared_ptr<const LogData>> makeRecords(std::size_t textLength) {
    std::vector<boost::shared_ptr<const LogData>> records;
    for (int i = 0; i < kBatch; ++i) {
        std::string text = "request " + std::to_string(i) + " sent to 127.0.0.1:1445 ";
        text.resize(textLength, 'x');
        records.push_back(boost::make_shared<const LogData>(
            "kiro.robot_platforms.detail.TeravineTcpConnection", LogLevelInfo, text));
    }
    return records;
}

void runBeside(benchmark::State& state, bool encrypt) {
    kiro::test::ScratchDirectory dir;
    const std::string keyFile = dir.file("public.pem");
    kiro::test::writeTestFile(keyFile, kiro::test::rsaTestKeyPair(4096).publicPem);
    const std::string ourPath = dir.file("ours.log");
    const std::string refPath = dir.file("ref.log");
    FileLogAppender appender(ourPath, LogLevelDebug, true, false, encrypt, keyFile);
    if (!appender.isOpen()) {
        state.SkipWithError("appender did not open");
        return;
    }
    const int ref = ::open(refPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::vector<boost::shared_ptr<const LogData>> records =
        makeRecords(static_cast<std::size_t>(state.range(0)));
    std::vector<std::string> lines;
    for (const boost::shared_ptr<const LogData>& record : records) {
        lines.push_back(formatLogFileLine(getSteadyTimeMs(), *record));
    }

    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const boost::shared_ptr<const LogData>& record : records) appender.log(record);
        const auto t1 = Clock::now();
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(::write(ref, line.data(), line.size()));
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
        // Keep the disk use flat (the files are sparse or appended, so their writers need no reset).
        state.PauseTiming();
        benchmark::DoNotOptimize(::truncate(ourPath.c_str(), 0));
        benchmark::DoNotOptimize(::ftruncate(ref, 0));
        state.ResumeTiming();
    }
    ::close(ref);
    const double total = static_cast<double>(state.iterations()) * kBatch;
    state.counters["records_per_s"] = total / oursSec;
    state.counters["ref_write_records_per_s"] = total / refSec;
    state.counters["time_ratio"] = oursSec / refSec;
}

void BM_FileAppender(benchmark::State& state) {
    runBeside(state, false);
}
BENCHMARK(BM_FileAppender)->Arg(60)->Arg(400)->UseManualTime();

void BM_EncryptedFileAppender(benchmark::State& state) {
    runBeside(state, true);
}
BENCHMARK(BM_EncryptedFileAppender)->Arg(60)->Arg(400)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
