#include "pools/pool_moves.h"
#include "pool_world.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sstream>

using namespace kivora;
using namespace kivora::test;

namespace {

// Six athletes: four U12 boys (a1 30 kg, a2 31 kg, a3 33 kg, a5 40 kg), a U14 boy
// (a4 35 kg) and a U12 girl (a6 28 kg).
struct MoveWorld : PoolWorld {
    MoveWorld()
    {
        athlete({30, 11});
        athlete({31, 11});
        athlete({33, 11});
        athlete({35, 12});
        athlete({40, 11});
        athlete({28, 11, "female"});
    }

    // "p1=a1,a2 p2=a3" → pools; a member "@U12" after the pool's name stores that age class.
    void setPools(const std::string& layout)
    {
        pools = Json::array();
        std::istringstream in(layout);
        std::string item;
        while (in >> item) {
            const auto eq = item.find('=');
            std::string name = item.substr(0, eq);
            Json stored = nullptr;
            if (const auto at = name.find('@'); at != std::string::npos) {
                stored = "ac-" + name.substr(at + 1);
                name = name.substr(0, at);
            }
            Json ids = Json::array();
            std::istringstream members(item.substr(eq + 1));
            std::string id;
            while (std::getline(members, id, ','))
                if (!id.empty())
                    ids.push_back(id);
            pools.push_back({{"uuid", name}, {"athleteUuids", ids}, {"ageClassUuid", stored}});
        }
    }

    // The pools list in the form setPools() reads (stored age classes left out).
    std::string layout() const
    {
        std::string out;
        for (const Json& pool : pools) {
            if (!out.empty())
                out += ' ';
            out += pool.at("uuid").get<std::string>() + "=";
            std::string ids;
            for (const Json& id : pool.at("athleteUuids"))
                ids += (ids.empty() ? "" : ",") + id.get<std::string>();
            out += ids;
        }
        return out;
    }
};

const char* keptName(KeptVisible k)
{
    switch (k) {
    case KeptVisible::Enter:
        return "enter";
    case KeptVisible::Leave:
        return "leave";
    default:
        return "-";
    }
}

struct DropCase {
    const char* name;
    const char* before;
    const char* athlete;
    const char* source;
    const char* target;
    bool copy;
    const char* after;  // nullptr: refused, the list stays as it was
    const char* kept;
    bool official = true;
};

} // namespace

TEST(PoolMoves, EachDropGivesItsOutcome)
{
    const DropCase cases[] = {
        // From the unassigned list.
        {"unassigned to pool, plain", "p1=a1,a2 p2=a3 p3=a4", "a5", "unassigned", "p1", false,
         "p1=a1,a2,a5 p2=a3 p3=a4", "leave"},
        {"unassigned to pool, copy", "p1=a1,a2 p2=a3 p3=a4", "a5", "unassigned", "p1", true,
         "p1=a1,a2,a5 p2=a3 p3=a4", "enter"},
        {"unassigned to new pool, plain", "p1=a1,a2", "a5", "unassigned", "_virtual", false, "p1=a1,a2 new1=a5",
         "leave"},
        {"unassigned to new pool, copy", "p1=a1,a2", "a5", "unassigned", "_virtual", true, "p1=a1,a2 new1=a5",
         "enter"},
        {"kept-visible athlete dragged plainly into a pool of his lane: no lane check", "p1=a1,a2 p2=a3", "a1",
         "unassigned", "p2", false, "p1=a1,a2 p2=a3,a1", "leave"},
        {"kept-visible athlete copied into a pool of his lane: refused", "p1=a1,a2 p2=a3", "a1", "unassigned", "p2",
         true, nullptr, "-"},
        // Between pools.
        {"pool to pool, plain", "p1=a1,a2 p2=a3 p3=a4", "a1", "p1", "p2", false, "p1=a2 p2=a3,a1 p3=a4", "-"},
        {"pool to pool, plain, last athlete: source goes", "p1=a1,a2 p2=a3 p3=a4", "a3", "p2", "p1", false,
         "p1=a1,a2,a3 p3=a4", "-"},
        {"pool to pool, plain, target holds him already: only leaves source", "p1=a1,a2 p3=a4,a1", "a1", "p1", "p3",
         false, "p1=a2 p3=a4,a1", "-"},
        {"pool to pool, copy into another lane (U12 into U14)", "p1=a1,a2 p2=a3 p3=a4", "a1", "p1", "p3", true,
         "p1=a1,a2 p2=a3 p3=a4,a1", "-"},
        {"pool to pool, copy within the lane (U12 into U12): refused", "p1=a1,a2 p2=a3 p3=a4", "a1", "p1", "p2", true,
         nullptr, "-"},
        {"copy into a mixed pool whose stored U12 counts (non-official): refused", "p1=a1,a2 p3@U12=a4", "a1", "p1",
         "p3", true, nullptr, "-", false},
        {"the same copy in official mode, where the stored class is ignored", "p1=a1,a2 p3@U12=a4", "a1", "p1", "p3",
         true, "p1=a1,a2 p3=a4,a1", "-"},
        // Onto the new-pool target from a pool.
        {"pool to new pool, plain", "p1=a1,a2 p2=a3", "a1", "p1", "_virtual", false, "p1=a2 p2=a3 new1=a1", "-"},
        {"only athlete to new pool: the pool is replaced at the end", "p1=a1,a2 p2=a3 p3=a4", "a3", "p2", "_virtual",
         false, "p1=a1,a2 p3=a4 new1=a3", "-"},
        {"pool to new pool, copy, sits in a pool of his own lane: refused", "p1=a1,a2", "a1", "p1", "_virtual", true,
         nullptr, "-"},
        {"pool to new pool, copy, sits only in a mixed-sex pool: allowed", "m=a5,a6", "a5", "m", "_virtual", true,
         "m=a5,a6 new1=a5", "-"},
        // Back to the unassigned list.
        {"pool to unassigned, plain", "p1=a1,a2 p2=a3", "a1", "p1", "unassigned", false, "p1=a2 p2=a3", "leave"},
        {"pool to unassigned, plain, last athlete", "p1=a1,a2 p2=a3", "a3", "p2", "unassigned", false, "p1=a1,a2",
         "leave"},
        {"pool to unassigned, plain, still in another pool: stays shown", "p1=a1,a2 p3=a4,a1", "a1", "p3",
         "unassigned", false, "p1=a1,a2 p3=a4", "enter"},
        {"pool to unassigned, copy", "p1=a1,a2 p2=a3", "a1", "p1", "unassigned", true, "p1=a1,a2 p2=a3", "enter"},
        // Identifiers that name no athlete, lists that are no pool.
        {"into a pool whose identifiers name no athlete", "g=ghost p1=a1,a2", "a2", "p1", "g", false,
         "g=ghost,a2 p1=a1", "-"},
        {"copy of an unknown athlete: refused", "p1=a1,a2", "nobody", "unassigned", "p1", true, nullptr, "-"},
        {"onto a pool that is gone: refused", "p1=a1,a2", "a1", "p1", "gone", false, nullptr, "-"},
        {"onto its own source: refused", "p1=a1,a2", "a1", "p1", "p1", false, nullptr, "-"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWorld world;
        world.setPools(c.before);
        const std::string before = world.layout();
        const PoolAnalysisResult result = world.analyse(c.official);
        int drawn = 0;
        const MoveOutcome out = moveAthlete(world.pools.get_ref<Json::array_t&>(), result, c.athlete, c.source,
                                            c.target, c.copy, [&] { return QStringLiteral("new%1").arg(++drawn); });
        EXPECT_EQ(out.applied, c.after != nullptr);
        EXPECT_EQ(world.layout(), c.after ? std::string(c.after) : before);
        EXPECT_STREQ(keptName(out.kept), c.kept);
        EXPECT_EQ(out.createdPool, c.after && std::string(c.target) == "_virtual" ? "new1" : "");
    }
}

TEST(PoolMoves, NewPoolHasFreshUuidNoStoredClassAndComesLast)
{
    MoveWorld world;
    world.setPools("p1@U14=a1,a2 p2=a3");
    const PoolAnalysisResult result = world.analyse(false);
    const MoveOutcome out = moveAthlete(world.pools.get_ref<Json::array_t&>(), result, "a1", "p1", "_virtual", false,
                                        [] { return QStringLiteral("7b0c1b0e-0000-4000-8000-000000000001"); });
    ASSERT_TRUE(out.applied);
    const Json& created = world.pools.back();
    EXPECT_EQ(created.dump(), R"({"uuid":"7b0c1b0e-0000-4000-8000-000000000001","athleteUuids":["a1"],"ageClassUuid":null})");
    // The source keeps its stored class and any member order of its own.
    EXPECT_EQ(world.pools.front().dump(), R"({"uuid":"p1","athleteUuids":["a2"],"ageClassUuid":"ac-U14"})");
}

TEST(PoolMoves, UnknownMembersOfPoolsSurviveEveryDrop)
{
    MoveWorld world;
    world.setPools("p1=a1,ghost,a2 p2=a3");
    world.pools[0]["note"] = "kept";
    const PoolAnalysisResult result = world.analyse(true);
    ASSERT_TRUE(moveAthlete(world.pools.get_ref<Json::array_t&>(), result, "a2", "p1", "p2", false,
                            [] { return QStringLiteral("n"); })
                    .applied);
    EXPECT_EQ(world.pools[0].dump(), R"({"uuid":"p1","athleteUuids":["a1","ghost"],"ageClassUuid":null,"note":"kept"})");
}

TEST(PoolMoves, CopyCheckFollowsTheLaneTheTargetWouldHave)
{
    // a1 (U12 boy) sits in p1. Targets and whether a copy may go there.
    struct Case {
        const char* pools;
        const char* target;
        bool official;
        bool allowed;
    };
    const Case cases[] = {
        {"p1=a1 p2=a2", "p2", true, false},          // U12 boys
        {"p1=a1 p3=a4", "p3", true, true},           // U14 boys: the pool becomes U14
        {"p1=a1 g=a6", "g", true, false},            // a girls' pool would become mixed
        {"p1=a1 m=a5,a6", "m", true, true},          // a mixed pool stays mixed: another lane
        {"p1=a1 g=ghost", "g", true, false},         // no athletes yet: he alone decides the lane
        {"p1=a1", "_virtual", true, false},          // alone he lies in his own lane
        {"p1=a1,a6", "_virtual", true, true},        // only in a mixed pool
        {"p1=a1", "unassigned", true, true},
        {"p1=a1 p3@U12=a4", "p3", false, false},     // non-official: stored U12 counts once ages mix
        {"p1=a1 p3@U12=a4", "p3", true, true},
        {"p1=a1", "nowhere", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pools) + " → " + c.target);
        MoveWorld world;
        world.setPools(c.pools);
        EXPECT_EQ(canCopyInto(world.analyse(c.official), "a1", c.target), c.allowed);
    }
}

const char* verdictName(DropVerdict v)
{
    switch (v) {
    case DropVerdict::Accepted: return "accepted";
    case DropVerdict::SameList: return "same list";
    case DropVerdict::NoTarget: return "no target";
    case DropVerdict::NoAthlete: return "no athlete";
    case DropVerdict::AlreadyThere: return "already there";
    case DropVerdict::OtherSex: return "other sex";
    case DropVerdict::SameLane: return "same lane";
    }
    return "?";
}

TEST(PoolMoves, DropCheckDecidesWhatTheDropDoes)
{
    // a1 (U12 boy) sits in p1; p2 holds U12 boys, p3 a U14 boy, g a U12 girl.
    // Every verdict is checked against the drop itself: applied exactly when accepted.
    struct Case {
        const char* athlete;
        const char* source;
        const char* target;
        bool copy;
        const char* verdict;
        const char* conflict = "";
    };
    const Case cases[] = {
        {"a1", "p1", "p2", false, "accepted"},          // move, same lane
        {"a1", "p1", "p2", true, "same lane", "p1"},    // copy, same lane
        {"a1", "p1", "p3", false, "accepted"},          // move, other lane
        {"a1", "p1", "p3", true, "accepted"},           // copy, other lane
        {"a1", "p1", "g", false, "accepted"},           // move, other sex: the pool becomes mixed
        {"a1", "p1", "g", true, "other sex"},           // copy, other sex
        {"a1", "p1", "unassigned", false, "accepted"},  // out of the pool
        {"a1", "p1", "unassigned", true, "accepted"},   // also shown in the unassigned list
        {"a1", "p1", "_virtual", false, "accepted"},    // move to a new pool
        {"a1", "p1", "_virtual", true, "same lane", "p1"},  // alone he lies in his own lane
        {"a5", "unassigned", "p2", false, "accepted"},
        {"a5", "unassigned", "p2", true, "accepted"},   // sits in no pool yet
        {"a5", "unassigned", "_virtual", true, "accepted"},
        {"a6", "g", "p3", true, "other sex"},           // a girl into a boys' pool of another age class
        {"a1", "unassigned", "p1", true, "already there"},  // kept visible, copied where he is
        {"a1", "p1", "p1", false, "same list"},
        {"a5", "unassigned", "unassigned", true, "same list"},
        {"a1", "p1", "", false, "no target"},
        {"a1", "p1", "gone", false, "no target"},
        {"nobody", "unassigned", "p2", false, "no athlete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.athlete) + " " + c.source + " → " + c.target + (c.copy ? " copy" : " move"));
        MoveWorld world;
        world.setPools("p1=a1 p2=a2,a3 p3=a4 g=a6");
        const PoolAnalysisResult result = world.analyse(true);
        const DropCheck check = checkDrop(result, c.athlete, c.source, c.target, c.copy);
        EXPECT_STREQ(verdictName(check.verdict), c.verdict);
        EXPECT_EQ(check.conflict ? std::string(check.conflict->uuid) : "", c.conflict);
        const MoveOutcome out = moveAthlete(world.pools.get_ref<Json::array_t&>(), result, c.athlete, c.source,
                                            c.target, c.copy, [] { return QStringLiteral("new"); });
        EXPECT_EQ(out.applied, check.accepted());
    }
}

TEST(PoolMoves, AMemberListOfAnotherTypeIsNoTarget)
{
    MoveWorld world;
    world.setPools("p1=a1 odd=a2");
    world.pools[1]["athleteUuids"] = "a2";
    const PoolAnalysisResult result = world.analyse(true);
    EXPECT_EQ(checkDrop(result, "a1", "p1", "odd", false).verdict, DropVerdict::NoTarget);
    EXPECT_FALSE(moveAthlete(world.pools.get_ref<Json::array_t&>(), result, "a1", "p1", "odd", false,
                             [] { return QStringLiteral("n"); })
                     .applied);
    EXPECT_EQ(world.pools[1]["athleteUuids"], "a2");
}
