/*
 * Loads a composite map from a narrow or wide file path, or from a stream, and leaves all parsing
 * to impl_. One set of overloads throws, raising a composite map exception when the file cannot be
 * opened. The other set takes an error string, reports failure through it and returns a null
 * pointer instead of throwing. impl_ is created in the constructor and deleted in the destructor.
 */
#include "kiro/robot_platforms/objects/composite_map_reader.h"

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/objects/composite_map_reader_impl.h"
#include "kiro/system/io/file_stream.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

const char kOpenFailed[] = "failed to open input file";

// A template so narrow and wide paths share one body. It returns a null pointer when the open
// fails.
template <class Path>
boost::shared_ptr<kiro::system::io::FileStream> openForReading(const Path& path) {
    auto file = boost::make_shared<kiro::system::io::FileStream>();
    if (!file->open(path, kiro::system::io::FileOpenModeRead)) return {};
    return file;
}

// error is cleared only after load succeeds. Handlers are tried in order, so an ExceptionBase
// yields its formatWhat_ text even if it is also a std::exception.
template <class Load>
boost::shared_ptr<CompositeMap> catchAll(std::string& error, Load load) {
    try {
        boost::shared_ptr<CompositeMap> map = load();
        error.clear();
        return map;
    } catch (const kiro::system::detail::ExceptionBase& e) {
        error = e.formatWhat_();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown Exception.";
    }
    return {};
}

}  // namespace

CompositeMapReader::CompositeMapReader() : impl_(new CompositeMapReaderImpl()) {}

CompositeMapReader::~CompositeMapReader() {
    delete impl_;
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(const std::string& path) {
    auto file = openForReading(path);
    // The file handle stays alive until loadFromStream returns, because the impl reads from it by
    // reference.
    if (!file) KIRO_THROW_COMPOSITE_MAP(kOpenFailed);
    return impl_->loadFromStream(*file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(const std::wstring& path) {
    auto file = openForReading(path);
    if (!file) KIRO_THROW_COMPOSITE_MAP(kOpenFailed);
    return impl_->loadFromStream(*file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFromStream(kiro::system::io::IStream& stream) {
    return impl_->loadFromStream(stream);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(std::string& error, const std::string& path) {
    auto file = openForReading(path);
    if (!file) {
        // Same message as the throwing overload, but delivered through error with a null result.
        error = kOpenFailed;
        return {};
    }
    return loadFromStream(error, *file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFile(std::string& error, const std::wstring& path) {
    auto file = openForReading(path);
    if (!file) {
        error = kOpenFailed;
        return {};
    }
    return loadFromStream(error, *file);
}

boost::shared_ptr<CompositeMap> CompositeMapReader::loadFromStream(std::string& error,
                                                                   kiro::system::io::IStream& stream) {
    // The lambda captures stream by reference and runs at once inside catchAll, so the reference
    // is still valid when it is used.
    return catchAll(error, [&] { return impl_->loadFromStream(stream); });
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
