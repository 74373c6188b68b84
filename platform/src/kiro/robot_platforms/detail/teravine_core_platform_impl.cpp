/*
 * Talks to the robot over TCP. The default constructor creates a TeravineTcpClient and hands it to
 * TeravinePlatformImplBase with a factory for TeravineSystemResourceImpl, keeping a typed pointer
 * for connect and disconnect. Configuration, internal events and sensor masks are forwarded to the
 * system resource held by the base, which systemResourceImpl_ fetches on every call.
 */
#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/features/detail/system_resource_impl.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/detail/teravine_system_resource_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
namespace f = kiro::features;

namespace {

boost::shared_ptr<f::detail::SystemResourceImpl> makeSystemResource(
    const boost::shared_ptr<TeravineAsyncClient>& client) {
    return boost::shared_ptr<f::detail::SystemResourceImpl>(new TeravineSystemResourceImpl(client));
}

}  // namespace

TeravineCorePlatformImpl::TeravineCorePlatformImpl()
    : TeravineCorePlatformImpl(boost::shared_ptr<TeravineTcpClient>(new TeravineTcpClient())) {}

TeravineCorePlatformImpl::TeravineCorePlatformImpl(const boost::shared_ptr<TeravineTcpClient>& client)
    : TeravinePlatformImplBase(client, &makeSystemResource), tcpClient_(client) {}

TeravineCorePlatformImpl::~TeravineCorePlatformImpl() {}

void TeravineCorePlatformImpl::connect(const std::string& host, int port, int timeoutMs) {
    // connect runs through AsyncSynchronizer with the caller's timeoutMs rather than the request
    // timeout, and TeravineErrorHandler turns a failing error code into an exception; the binder
    // stores this local copy of the pointer.
    const boost::shared_ptr<TeravineTcpClient> client = tcpClient_;
    kiro::system::util::AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        timeoutMs, boost::bind(&TeravineTcpClient::connect, client, host, port, _1));
}

void TeravineCorePlatformImpl::disconnect() {
    // Does nothing when tcpClient_ is null.
    if (tcpClient_) tcpClient_->disconnect();
}

std::vector<kiro::core::Feature> TeravineCorePlatformImpl::getFeatures() {
    // Kept as an explicit override that defers to the base.
    return TeravinePlatformImplBase::getFeatures();
}

std::string TeravineCorePlatformImpl::getRobotFeaturesInfo() {
    // Uses the base's getAsyncClient() and the fixed request timeout.
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getRobotFeaturesInfo, getAsyncClient(), _1));
}

boost::shared_ptr<f::detail::SystemResourceImpl> TeravineCorePlatformImpl::systemResourceImpl_() const {
    // dynamic_pointer_cast yields null both when no implementation is set and when it is of
    // another type; either case throws EmptyHandleException instead of dereferencing null.
    boost::shared_ptr<f::detail::SystemResourceImpl> impl =
        boost::dynamic_pointer_cast<f::detail::SystemResourceImpl>(getSystemResource().getImpl());
    if (!impl) throw kiro::core::EmptyHandleException("the platform holds no system resource implementation");
    return impl;
}

std::string TeravineCorePlatformImpl::getBinaryConfig() {
    // Each forwarding method below repeats the lookup and cast, so a missing resource surfaces as
    // an exception on every call.
    return systemResourceImpl_()->getBinaryConfig();
}

std::string TeravineCorePlatformImpl::getRobotConfig() {
    return systemResourceImpl_()->getRobotConfig();
}

bool TeravineCorePlatformImpl::updateBinaryConfig(const Json::Value& config) {
    return systemResourceImpl_()->updateBinaryConfig(config);
}

bool TeravineCorePlatformImpl::updateRobotConfig(const Json::Value& config) {
    return systemResourceImpl_()->updateRobotConfig(config);
}

void TeravineCorePlatformImpl::sendInternalEvent(const f::InternalEventMessage& event) {
    systemResourceImpl_()->sendInternalEvent(event);
}

std::vector<kiro::core::DisabledSensorMaskData> TeravineCorePlatformImpl::getDisabledSensorsMaskData() {
    return systemResourceImpl_()->getDisabledSensorsMaskData();
}

bool TeravineCorePlatformImpl::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) {
    return systemResourceImpl_()->setSensorsMaskCtrlData(masks);
}

std::vector<kiro::core::SensorBriefInfo> TeravineCorePlatformImpl::getSensorsBriefInfo() {
    return systemResourceImpl_()->getSensorsBriefInfo();
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
