// The feature handles forward each call to one slot of their implementation, share it between
// copies, and fail clearly when they hold none.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/core/feature.h"
#include "kiro/features/artifact_provider.h"
#include "kiro/features/impact_sensor.h"
#include "kiro/features/location_provider.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/statistics_provider.h"
#include "kiro/features/sweep_motion_planner.h"
#include "kiro/features/system_resource.h"
#include "recording_impls.h"

using namespace kiro::test;
using kiro::core::EmptyHandleException;
using kiro::core::Feature;
using testing::_;
using testing::DoAll;
using testing::NiceMock;
using testing::Return;
using testing::SetArgReferee;
using testing::StrictMock;

namespace {

// Compares two lines field by field with exact ==: both endpoints' x and y and the segment id.
// Exact float comparison is enough here because the handle is only expected to pass the caller's
// line through, so the implementation sees the very values given, e.g. (0,1) to (2,3) with segment
// 7.
bool sameLine(const kiro::core::Line& a, const kiro::core::Line& b) {
    return a.startP().x() == b.startP().x() && a.startP().y() == b.startP().y() &&
           a.endP().x() == b.endP().x() && a.endP().y() == b.endP().y() && a.segmentId() == b.segmentId();
}

}  // namespace

// Wraps each recording implementation in a plain Feature and checks, through that generic handle,
// the id and description strings from the table and an empty dependency list. The impact sensor is
// held in a named pointer so ON_CALL can give its getDependencies an empty-vector default before
// it is wrapped.
TEST(FeatureIdentity, EveryInterfaceReportsItsFixedIdDescriptionAndNoDependencies) {
    // One row per implementation; the expected id and description are C strings, which EXPECT_EQ
    // compares with the std::string results by content.
    struct Case {
        Feature feature;
        const char* id;
        const char* description;
    };
    boost::shared_ptr<NiceMock<RecordingImpactSensor> > impact =
        boost::make_shared<NiceMock<RecordingImpactSensor> >();
    ON_CALL(*impact, getDependencies()).WillByDefault(Return(std::vector<std::string>()));
    const Case cases[] = {
        {Feature(boost::make_shared<NiceMock<RecordingLocationProvider> >()),
         "kiro.features.location_provider", "Location provider provides robot pose and environment maps"},
        // The artifact provider has no id of its own.
        {Feature(boost::make_shared<NiceMock<RecordingArtifactProvider> >()),
         "kiro.features.location_provider", "Artifact provider provides robot pose and environment maps"},
        {Feature(boost::make_shared<NiceMock<RecordingSweepMotionPlanner> >()),
         "kiro.features.sweep_motion_planner", "Sweep Motion Planner plan motion of vacuum robots"},
        {Feature(boost::make_shared<NiceMock<RecordingSystemResource> >()), "kiro.features.system_resource",
         "System resource of robots"},
        {Feature(impact), "zt.teravine.features.impact_sensor", "Impact sensor manager"},
        {Feature(boost::make_shared<NiceMock<RecordingStatisticsProvider> >()),
         "kiro.features.statistics_provider", "Statistics provider provides robot statistics data"},
    };
    // SCOPED_TRACE labels any failure with the expected id; two rows share the location provider
    // id, so for those rows only the description check tells them apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.id, c.feature.getFeatureId());
        EXPECT_EQ(c.description, c.feature.getDescription());
        EXPECT_TRUE(c.feature.getDependencies().empty());
    }
}

TEST(FeatureIdentity, PlainMotionPlannerInterfaceHasItsOwnId) {
    // A sweep planner seen through the plain interface's implementation of the id slots.
    NiceMock<RecordingSweepMotionPlanner> planner;
    // Binding this reference compiles only because the recording sweep planner derives from
    // MotionPlannerImpl.
    kiro::features::detail::MotionPlannerImpl& plain = planner;
    // The qualified call turns off virtual dispatch, so it runs the plain interface's own
    // definition even though the same kind of object reports kiro.features.sweep_motion_planner
    // through a Feature in the previous test.
    EXPECT_EQ("kiro.features.motion_planner", plain.MotionPlannerImpl::getFeatureId());
    EXPECT_EQ("Motion planner plan motion of robots", plain.MotionPlannerImpl::getDescription());
}

// StrictMock turns any call without a matching EXPECT_CALL into a failure, so each handle method
// must reach exactly the slot and arguments listed. The no-argument clearMap() must arrive as
// clearMap(MapKindExploreMap), while an explicit kind is passed through as given.
TEST(LocationProviderHandle, ForwardsArgumentsAndResultsAndClearsKindZeroByDefault) {
    boost::shared_ptr<StrictMock<RecordingLocationProvider> > impl =
        boost::make_shared<StrictMock<RecordingLocationProvider> >();
    kiro::features::LocationProvider provider(impl);

    EXPECT_CALL(*impl, clearMap(lp::MapKindExploreMap)).WillOnce(Return(true));
    EXPECT_TRUE(provider.clearMap());
    EXPECT_CALL(*impl, clearMap(lp::MapKindUwbMap)).WillOnce(Return(false));
    EXPECT_FALSE(provider.clearMap(lp::MapKindUwbMap));

    const Pose home(kiro::core::Location(1.0, 2.0, 0.0), kiro::core::Rotation(0.5, 0.0, 0.0));
    // SetArgReferee<0> writes home into the Pose reference the implementation receives, so out
    // equals home only if that result reaches the caller's Pose; the bool result is checked
    // separately.
    EXPECT_CALL(*impl, getHomePose(_)).WillOnce(DoAll(SetArgReferee<0>(home), Return(true)));
    Pose out;
    EXPECT_TRUE(provider.getHomePose(out));
    EXPECT_EQ(home, out);

    // The bool and the map kind keep their order, and the integer 87 comes back unchanged.
    EXPECT_CALL(*impl, setMapUpdate(true, lp::MapKindDbowMap)).WillOnce(Return(true));
    EXPECT_TRUE(provider.setMapUpdate(true, lp::MapKindDbowMap));
    EXPECT_CALL(*impl, getLocalizationQuality()).WillOnce(Return(87));
    EXPECT_EQ(87, provider.getLocalizationQuality());
}

// Each wall method becomes a line method with usage ArtifactUsageVirtualWall: addWall(line) calls
// addLine(wall usage, line), clearWallById(7) calls removeLineById(wall usage, 7u) and
// clearWalls() calls clearLines(wall usage). getLines passes on whatever usage it is given, here
// the track usage.
TEST(ArtifactProviderHandle, WallOperationsAreLineOperationsWithUsageZero) {
    boost::shared_ptr<StrictMock<RecordingArtifactProvider> > impl =
        boost::make_shared<StrictMock<RecordingArtifactProvider> >();
    kiro::features::ArtifactProvider provider(impl);
    const kiro::core::Line wall(kiro::core::Point(0.0f, 1.0f), kiro::core::Point(2.0f, 3.0f), 7);

    // The matcher accepts any line, so the action itself checks that the forwarded line has wall's
    // endpoints and segment id 7.
    EXPECT_CALL(*impl, addLine(apv::ArtifactUsageVirtualWall, _))
        .WillOnce([&](apv::ArtifactUsage, const kiro::core::Line& line) {
            EXPECT_TRUE(sameLine(wall, line));
            return true;
        });
    EXPECT_TRUE(provider.addWall(wall));
    EXPECT_CALL(*impl, removeLineById(apv::ArtifactUsageVirtualWall, 7u)).WillOnce(Return(true));
    EXPECT_TRUE(provider.clearWallById(7));
    // A false result from the implementation is returned as false, not turned into an exception.
    EXPECT_CALL(*impl, clearLines(apv::ArtifactUsageVirtualWall)).WillOnce(Return(false));
    EXPECT_FALSE(provider.clearWalls());
    EXPECT_CALL(*impl, getLines(apv::ArtifactUsageVirtualTrack))
        .WillOnce(Return(std::vector<kiro::core::Line>(2)));
    EXPECT_EQ(2u, provider.getLines(apv::ArtifactUsageVirtualTrack).size());
}

// The default constructor leaves id 0 and empty metadata; the constructor taking a rectangle
// stores the given id; the one taking two points and a half width builds the rectangle itself and
// leaves id 0.
TEST(RectangleAreaRecord, ConstructorsSetTheirFieldsAndLeaveIdAndMetadataEmpty) {
    const apv::RectangleArea defaulted;
    EXPECT_EQ(0u, defaulted.id);
    EXPECT_EQ(apv::ArtifactUsageMaintenanceArea, defaulted.usage);  // 3, not 0
    EXPECT_TRUE(defaulted.metadata.empty());

    const kiro::core::OrientedRectangleF rect(Eigen::Vector2f(1, 2), Eigen::Vector2f(3, 4), 0.5f);
    const apv::RectangleArea stored(apv::ArtifactUsageForbiddenArea, rect, 42u);
    EXPECT_EQ(42u, stored.id);
    EXPECT_EQ(apv::ArtifactUsageForbiddenArea, stored.usage);
    EXPECT_EQ(rect.startPoint(), stored.area.startPoint());
    EXPECT_EQ(rect.endPoint(), stored.area.endPoint());
    EXPECT_EQ(0.5f, stored.area.halfWidth());
    EXPECT_TRUE(stored.metadata.empty());

    // The coordinates -1.5, 2.0, 4.0, -0.25 and the half width 0.75 are exact in binary floating
    // point, so the exact EXPECT_EQ checks on the stored rectangle cannot fail from rounding.
    const apv::RectangleArea fresh(apv::ArtifactUsageScheduleArea, kiro::core::Point(-1.5f, 2.0f),
                                   kiro::core::Point(4.0f, -0.25f), 0.75f);
    EXPECT_EQ(0u, fresh.id);
    EXPECT_EQ(apv::ArtifactUsageScheduleArea, fresh.usage);
    EXPECT_EQ(Eigen::Vector2f(-1.5f, 2.0f), fresh.area.startPoint());
    EXPECT_EQ(Eigen::Vector2f(4.0f, -0.25f), fresh.area.endPoint());
    EXPECT_EQ(0.75f, fresh.area.halfWidth());
    EXPECT_TRUE(fresh.metadata.empty());
}

// The three startFwUpgrade overloads take a byte vector, a std::string and a string literal. Under
// StrictMock each call must land on the matching overload of the implementation; the literal must
// reach the std::string slot rather than any other.
TEST(SystemResourceHandle, FirmwareUpgradeOverloadsReachTheirOwnSlots) {
    boost::shared_ptr<StrictMock<RecordingSystemResource> > impl =
        boost::make_shared<StrictMock<RecordingSystemResource> >();
    kiro::features::SystemResource resource(impl);

    const std::vector<std::uint8_t> image = {1, 2, 3};
    EXPECT_CALL(*impl, startFwUpgrade(image)).Times(1);
    resource.startFwUpgrade(image);
    EXPECT_CALL(*impl, startFwUpgrade(std::string("fw.bin"))).Times(1);
    resource.startFwUpgrade(std::string("fw.bin"));
    EXPECT_CALL(*impl, startFwUpgrade(std::string("literal.bin"))).Times(1);
    resource.startFwUpgrade("literal.bin");

    // A string result is returned as the implementation gave it.
    EXPECT_CALL(*impl, getMorlaVersion()).WillOnce(Return("1.2.3"));
    EXPECT_EQ("1.2.3", resource.getMorlaVersion());
}

// fromFeature shares the feature's implementation only when it is a sweep planner; for a
// statistics provider or a default Feature it returns a handle without implementation instead of
// throwing, which hasImpl reports as false.
TEST(SweepMotionPlannerHandle, FromFeatureSharesOnlyASweepPlanner) {
    boost::shared_ptr<NiceMock<RecordingSweepMotionPlanner> > impl =
        boost::make_shared<NiceMock<RecordingSweepMotionPlanner> >();
    const Feature sweepFeature(impl);
    const Feature other(boost::make_shared<NiceMock<RecordingStatisticsProvider> >());

    const kiro::features::SweepMotionPlanner planner =
        kiro::features::SweepMotionPlanner::fromFeature(sweepFeature);
    // Comparing shared pointers compares addresses, so this passes only if the very same object is
    // shared, not a copy of it.
    EXPECT_EQ(impl, planner.getImpl());
    EXPECT_FALSE(kiro::features::SweepMotionPlanner::fromFeature(other).hasImpl());
    EXPECT_FALSE(kiro::features::SweepMotionPlanner::fromFeature(Feature()).hasImpl());
}

// A SweepMotionPlanner handle is used through a MotionPlanner reference; calls made that way must
// still reach the sweep implementation's slots, and the sweep-only calls at the end go straight
// through the sweep handle.
TEST(SweepMotionPlannerHandle, MotionPlannerOperationsReachTheSameSlotsOnASweepPlanner) {
    boost::shared_ptr<StrictMock<RecordingSweepMotionPlanner> > impl =
        boost::make_shared<StrictMock<RecordingSweepMotionPlanner> >();
    const kiro::features::SweepMotionPlanner sweep(impl);
    const kiro::features::MotionPlanner& asPlanner = sweep;

    const RectangleF area(Eigen::Vector2f(1.0f, 2.0f), Eigen::Vector2f(3.0f, 4.0f));
    const mpl::RecoverLocalizationOptions options((boost::optional<int>(12)));
    // The action checks the forwarded rectangle's x and height and that the options carry a
    // maximum recovery time of 12; get_value_or(0) turns an unset option into 0, which fails that
    // check.
    EXPECT_CALL(*impl, recoverLocalization(_, _))
        .WillOnce([&](const RectangleF& a, const mpl::RecoverLocalizationOptions& o) {
            EXPECT_EQ(area.x(), a.x());
            EXPECT_EQ(area.height(), a.height());
            EXPECT_EQ(12, o.maxRecoverTime().get_value_or(0));
            return MoveAction();
        });
    asPlanner.recoverLocalization(area, options);

    // An<const Location&>() matches any value and picks the moveTo overload whose first parameter
    // is a const Location&, while the two flags must arrive as true and false.
    EXPECT_CALL(*impl, moveTo(testing::An<const Location&>(), true, false)).WillOnce(Return(MoveAction()));
    asPlanner.moveTo(Location(1.0, 2.0, 0.0), true, false);
    EXPECT_CALL(*impl, getRobotTrack(5)).WillOnce(Return(mpl::Path()));
    asPlanner.getRobotTrack(5);
    EXPECT_CALL(*impl, velocityControl()).WillOnce(Return(VelocityControlMoveAction()));
    asPlanner.velocityControl();

    EXPECT_CALL(*impl, backHome(mpl::GoHomeFlagNoDock)).WillOnce(Return(MoveAction()));
    sweep.backHome(mpl::GoHomeFlagNoDock);
    // removeRegion(9) on the handle must reach the implementation as 9u.
    EXPECT_CALL(*impl, removeRegion(9u)).Times(1);
    sweep.removeRegion(9);
}

// A copy, an assignment into a default-constructed handle and construction from the Feature base
// all point at one implementation, so the three calls are counted on one mock. use_count 5 is the
// local impl plus the four handles first, copy, assigned and fromFeature; a handle that cloned the
// mock or kept an extra reference would change that number.
TEST(FeatureHandles, CopiesShareOneImplementation) {
    boost::shared_ptr<StrictMock<RecordingStatisticsProvider> > impl =
        boost::make_shared<StrictMock<RecordingStatisticsProvider> >();
    const kiro::features::StatisticsProvider first(impl);
    const kiro::features::StatisticsProvider copy(first);
    kiro::features::StatisticsProvider assigned;
    assigned = copy;
    // The cast to const Feature& selects the constructor taking a Feature instead of the copy
    // constructor.
    const kiro::features::StatisticsProvider fromFeature(static_cast<const Feature&>(first));

    EXPECT_CALL(*impl, getStatistic1()).Times(3).WillRepeatedly(Return(2.5));
    EXPECT_EQ(2.5, copy.getStatistic1());
    EXPECT_EQ(2.5, assigned.getStatistic1());
    EXPECT_EQ(2.5, fromFeature.getStatistic1());
    EXPECT_EQ(5, impl.use_count());
}

// A default LocationProvider throws EmptyHandleException whose message names the class; FAIL runs
// only if no exception came. A default Feature throws the same type even for getFeatureId.
TEST(FeatureHandles, HandleWithoutFittingImplementationThrowsEmptyHandleException) {
    const kiro::features::LocationProvider empty;
    try {
        empty.getPose();
        FAIL() << "no exception";
    } catch (const EmptyHandleException& e) {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("LocationProvider: the handle holds no implementation"))
            << e.what();
    }
    EXPECT_THROW(Feature().getFeatureId(), EmptyHandleException);

    // A handle made from a feature of another kind holds that implementation but cannot use it.
    const kiro::features::ImpactSensor wrongKind(
        Feature(boost::make_shared<NiceMock<RecordingStatisticsProvider> >()));
    std::vector<isn::ImpactSensorInfo> sensors;
    // Building the wrong-kind handle succeeded; the mismatch surfaces only on the first call, as
    // EmptyHandleException naming the interface the implementation lacks.
    try {
        wrongKind.getSensors(sensors);
        FAIL() << "no exception";
    } catch (const EmptyHandleException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("does not implement ImpactSensorImpl"))
            << e.what();
    }
    // The same construction with a matching implementation works, which separates the wrong-kind
    // case from a failing Feature constructor.
    EXPECT_EQ("zt.teravine.features.impact_sensor",
              Feature(boost::make_shared<NiceMock<RecordingImpactSensor> >()).getFeatureId());
}

// An exception thrown by the implementation reaches the caller with its own type,
// std::out_of_range, rather than being caught or rewrapped by the handle.
TEST(FeatureHandles, ImplementationExceptionsPassUnchanged) {
    boost::shared_ptr<StrictMock<RecordingImpactSensor> > impl =
        boost::make_shared<StrictMock<RecordingImpactSensor> >();
    const kiro::features::ImpactSensor sensor(impl);
    EXPECT_CALL(*impl, getSensorValue(3, _)).WillOnce(testing::Throw(std::out_of_range("sensor 3")));
    isn::ImpactSensorValue value;
    EXPECT_THROW(sensor.getSensorValue(3, value), std::out_of_range);
}
