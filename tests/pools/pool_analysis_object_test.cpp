// The live analysis: cached until an input is declared changed.
#include "pools/pool_analysis.h"
#include "pool_world.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

TEST(PoolAnalysisObject, KeepsItsResultUntilInvalidated)
{
    PoolWorld w;
    w.pool({{30, 11, "male"}});
    // The analysis is given the addresses of the world's data, not copies, so the world has to
    // outlive it and later edits reach it without being passed again.
    PoolAnalysis analysis(&w.athletes, &w.ageClasses, &w.weightClasses, &w.pools, true, kYear);
    QSignalSpy changed(&analysis, &PoolAnalysis::changed);

    ASSERT_EQ(analysis.associations().size(), 1u);
    EXPECT_FALSE(analysis.hasHardViolations());

    // A second pool in the same band: both become virtual, a hard violation.
    w.pool({{31, 11, "male"}});
    EXPECT_EQ(analysis.associations().size(), 1u);  // not yet told
    analysis.invalidate();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(analysis.associations().size(), 2u);
    EXPECT_TRUE(analysis.hasHardViolations());
    // The ranges 30 and 31 do not overlap; what is hard here is the virtual class, and that counts
    // as hard only in official mode.
    EXPECT_TRUE(analysis.officialOnlyHard());
    EXPECT_TRUE(analysis.byPool("p2")->virtualClass.has_value());

    // Removing the class catalog is an input change like any other.
    w.ageClasses = Json::array();
    analysis.invalidate();
    // With no catalog, the athlete's age matches no class, so the lane starts with "null".
    EXPECT_EQ(analysis.byPool("p1")->laneKey, "null|male");
}

TEST(PoolAnalysisObject, OfficialModeSwitchRederivesAtOnce)
{
    PoolWorld w;
    w.pool({{30, 11, "male"}, {31, 11, "male"}});
    // Both pools have athletes in the band up to 32 kg, so neither can claim it and both become
    // virtual. Their ranges, 30 to 31 and 31.5 to 33, do not overlap, which is why no violation is
    // left outside official mode.
    w.pool({{31.5, 11, "male"}, {33, 11, "male"}});
    PoolAnalysis analysis(&w.athletes, &w.ageClasses, &w.weightClasses, &w.pools, true, kYear);
    QSignalSpy changed(&analysis, &PoolAnalysis::changed);
    EXPECT_TRUE(analysis.hasHardViolations());

    analysis.setOfficialMode(true);  // unchanged: nothing to do
    EXPECT_EQ(changed.count(), 0);
    analysis.setOfficialMode(false);
    // The switch signals and takes effect by itself; no invalidate() is needed.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(analysis.officialMode());
    EXPECT_FALSE(analysis.hasHardViolations());
    EXPECT_FALSE(analysis.hasSoftViolations());
    EXPECT_TRUE(analysis.hasVirtualClasses());
}

TEST(PoolAnalysisObject, ExportUsesTheInjectedIdentifierSource)
{
    PoolWorld w;
    // 26 kg and 30 kg lie in different bands, so the pool gets a virtual class, and the export has
    // to create an identifier for it.
    w.pool({{26, 11, "male"}, {30, 11, "male"}});
    PoolAnalysis analysis(&w.athletes, &w.ageClasses, &w.weightClasses, &w.pools, false, kYear);
    analysis.setUuidSource([] { return QStringLiteral("fixed"); });
    const SessionExport e = analysis.buildExport();
    EXPECT_EQ(e.pools[0]["weightClassUuid"], "fixed");
    EXPECT_FALSE(e.rejectImport);
}

} // namespace
