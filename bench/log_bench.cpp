// Log calls beside snprintf of the same text into a buffer of the same size, measured in the same
// iteration: a call that every filter refuses (it must cost far less than formatting) and a call that an
// appender takes (formatting, one shared record, the queue hand-off to the writer thread).
// Each row reports the time of a batch of 1000 calls (manual time), our ns per call, the reference's ns per
// call and time_ratio = ours / ref. At the end one line per figure with a goal:
//   SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <boost/make_shared.hpp>

#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"

namespace {

using namespace kiro::system::util;
using Clock = std::chrono::steady_clock;

const int kBatch = 1000;

// Takes every record and does nothing with it, so the figure is the log core's own cost.
class NullAppender : public LogAppender {
public:
    NullAppender() : LogAppender(LogLevelInfo) {}
    void log(const boost::shared_ptr<const LogData>&) override {}
};

char referenceBuffer[65536];

void referenceCall(int i) {
    std::snprintf(referenceBuffer, sizeof(referenceBuffer), "request %d sent to %s, %d bytes", i,
                  "127.0.0.1:1445", i * 3);
    benchmark::DoNotOptimize(referenceBuffer);
}

// Nanoseconds per call of the last run of a benchmark, ours and the reference's; negative when not run.
struct Figure {
    double oursNs = -1;
    double refNs = -1;
};
Figure filteredOutWithAppender;

Figure runBeside(benchmark::State& state, Logger& logger, LogLevel level) {
    double oursSec = 0, refSec = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k, ++i)
            logger.log(level, "request %d sent to %s, %d bytes", i, "127.0.0.1:1445", i * 3);
        const auto t1 = Clock::now();
        for (int k = 0; k < kBatch; ++k, ++i) referenceCall(i);
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);  // one iteration is a batch of kBatch calls
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ns_per_call"] = oursSec / calls * 1e9;
    state.counters["ref_snprintf_ns"] = refSec / calls * 1e9;
    state.counters["time_ratio"] = oursSec / refSec;
    Figure figure;
    figure.oursNs = oursSec / calls * 1e9;
    figure.refNs = refSec / calls * 1e9;
    return figure;
}

void BM_FilteredOutLogCall(benchmark::State& state) {
    boost::shared_ptr<LogManager> manager = LogManager::defaultManager();
    manager->clearAppenders();
    manager->addAppender(boost::make_shared<NullAppender>());  // at Info: a Debug call is refused
    Logger logger("kiro.robot_platforms.detail.TeravineTcpConnection");
    filteredOutWithAppender = runBeside(state, logger, LogLevelDebug);
    manager->clearAppenders();
}
BENCHMARK(BM_FilteredOutLogCall)->UseManualTime();

void BM_FilteredOutLogCallNoAppender(benchmark::State& state) {
    LogManager::defaultManager()->clearAppenders();
    Logger logger("kiro.robot_platforms.detail.TeravineTcpConnection");
    runBeside(state, logger, LogLevelFatal);
}
BENCHMARK(BM_FilteredOutLogCallNoAppender)->UseManualTime();

void BM_AcceptedLogCall(benchmark::State& state) {
    boost::shared_ptr<LogManager> manager = LogManager::defaultManager();
    manager->clearAppenders();
    manager->addAppender(boost::make_shared<NullAppender>());
    Logger logger("kiro.robot_platforms.detail.TeravineTcpConnection");
    runBeside(state, logger, LogLevelInfo);
    manager->clearAppenders();
}
BENCHMARK(BM_AcceptedLogCall)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figure& f = filteredOutWithAppender;
    if (f.oursNs >= 0) {
        std::printf(
            "SUMMARY filtered-out log call with an appender configured | %.1f ns | snprintf of the same text "
            "%.1f ns | %.2fx | <= 10 ns\n",
            f.oursNs, f.refNs, f.oursNs / f.refNs);
    }
    return 0;
}
