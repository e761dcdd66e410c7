#include "pools/pool_analysis_result.h"

#include "model/json/json_access.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

namespace kivora {

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();
constexpr std::string_view kNull = "null";

const Json& emptyList()
{
    static const Json empty = Json::array();
    return empty;
}

const Json& listOr(const Json* list)
{
    return list && list->is_array() ? *list : emptyList();
}

// Identifiers match only as texts; any other value names nothing.
std::optional<std::string_view> idOf(const Json& obj, std::string_view key)
{
    const Json* v = member(obj, key);
    const auto* text = v ? v->get_ptr<const std::string*>() : nullptr;
    if (!text)
        return std::nullopt;
    return std::string_view(*text);
}

// The members the analysis reads of an athlete, found in one pass over the
// record (as member() would find them): the whole list is read on every recompute.
struct AthleteFields {
    const Json* uuid = nullptr;
    const Json* sex = nullptr;
    const Json* yearOfBirth = nullptr;
    const Json* weight = nullptr;
};

AthleteFields athleteFields(const Json& record)
{
    AthleteFields f;
    const auto* members = record.get_ptr<const Json::object_t*>();
    if (!members)
        return f;
    // A switch on the length, then one fixed-size compare per member.
    for (const auto& [key, value] : *members) {
        const char* k = key.data();
        switch (key.size()) {
        case 3:
            if (!f.sex && std::memcmp(k, "sex", 3) == 0)
                f.sex = &value;
            break;
        case 4:
            if (!f.uuid && std::memcmp(k, "uuid", 4) == 0)
                f.uuid = &value;
            break;
        case 6:
            if (!f.weight && std::memcmp(k, "weight", 6) == 0)
                f.weight = &value;
            break;
        case 11:
            if (!f.yearOfBirth && std::memcmp(k, "yearOfBirth", 11) == 0)
                f.yearOfBirth = &value;
            break;
        default:
            break;
        }
    }
    return f;
}

// The members the analysis reads of a pool, in one pass like athleteFields().
struct PoolFields {
    const Json* uuid = nullptr;
    const Json* athleteUuids = nullptr;
    const Json* ageClassUuid = nullptr;
};

PoolFields poolFields(const Json& record)
{
    PoolFields f;
    const auto* members = record.get_ptr<const Json::object_t*>();
    if (!members)
        return f;
    for (const auto& [key, value] : *members) {
        const char* k = key.data();
        switch (key.size()) {
        case 4:
            if (!f.uuid && std::memcmp(k, "uuid", 4) == 0)
                f.uuid = &value;
            break;
        case 12:
            if (!f.athleteUuids && std::memcmp(k, "athleteUuids", 12) == 0)
                f.athleteUuids = &value;
            else if (!f.ageClassUuid && std::memcmp(k, "ageClassUuid", 12) == 0)
                f.ageClassUuid = &value;
            break;
        default:
            break;
        }
    }
    return f;
}

// As numberOf(), for a value already looked up.
std::optional<double> numberIn(const Json* v)
{
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

// A missing, zero or non-numeric weight counts as 0; so does a missing year.
double weightOf(const Json& athlete) { return numberOf(athlete, "weight").value_or(0.0); }
double yearOf(const Json& athlete) { return numberOf(athlete, "yearOfBirth").value_or(0.0); }

// `max` of an age or weight class; anything but a number means no upper limit.
double maxOf(const Json& cls)
{
    const auto m = numberOf(cls, "max");
    return m ? *m : kOpen;
}

// A pool's stored age class: a non-empty text, else none.
std::optional<std::string_view> storedAgeClassOf(const Json* value)
{
    const auto* text = value ? value->get_ptr<const std::string*>() : nullptr;
    if (!text || text->empty())
        return std::nullopt;
    return std::string_view(*text);
}

// The sex of an athlete as text; none when missing or null, the text form of
// any other value.
std::optional<std::string> sexTextOf(const Json& record)
{
    const Json* v = member(record, "sex");
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_string())
        return v->get_ref<const std::string&>();
    return textOf(v).toStdString();
}

enum SexId : int { Male = 0, Female = 1, Mixed = 2, NoSex = 3 };

// "male", "female", "mixed", then any other value or none.
int sexOrderOf(const Json& record)
{
    const auto sex = idOf(record, "sex");
    if (!sex)
        return NoSex;
    if (*sex == "male")
        return Male;
    if (*sex == "female")
        return Female;
    if (*sex == "mixed")
        return Mixed;
    return NoSex;
}

// Gives every distinct sex value a small number, so groups compare by int.
class SexTable {
public:
    int idOf(const Json& record) { return idOfValue(member(record, "sex")); }
    int idOfValue(const Json* v)
    {
        if (!v || v->is_null())
            return NoSex;
        if (v->is_string())
            return idOfText(v->get_ref<const std::string&>());
        return idOfText(textOf(v).toStdString());
    }
    std::optional<std::string_view> text(int id) const
    {
        switch (id) {
        case Male: return std::string_view("male");
        case Female: return std::string_view("female");
        case Mixed: return std::string_view("mixed");
        case NoSex: return std::nullopt;
        default: return std::string_view(m_others[static_cast<std::size_t>(id - 4)]);
        }
    }
    static int order(int id) { return id < NoSex ? id : NoSex; }

private:
    int idOfText(std::string_view s)
    {
        if (s == "male")
            return Male;
        if (s == "female")
            return Female;
        if (s == "mixed")
            return Mixed;
        for (std::size_t i = 0; i < m_others.size(); ++i)
            if (m_others[i] == s)
                return static_cast<int>(i) + 4;
        m_others.emplace_back(s);
        return static_cast<int>(m_others.size()) + 3;
    }
    std::deque<std::string> m_others;  // deque: texts handed out must not move
};

// Identifier → position, built anew on every recompute. Open addressing in one
// array, filled and searched in batches that prefetch a few keys ahead: the
// identifiers live scattered over the heap, and waiting for each of them in
// turn would dominate the whole analysis.
class FlatIndex {
public:
    static constexpr std::uint32_t npos = std::numeric_limits<std::uint32_t>::max();

    // keys[i] maps to i; of equal keys the first wins.
    void build(std::span<const std::string_view> keys)
    {
        std::size_t cap = 16;
        while (cap < keys.size() + keys.size() / 2 + 1)
            cap *= 2;
        m_mask = cap - 1;
        m_slots.assign(cap, Slot{});
        std::vector<std::uint32_t> hashes(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            hashes[i] = hashOf(keys[i]);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + kAhead < keys.size())
                __builtin_prefetch(&m_slots[hashes[i + kAhead] & m_mask], 1);
            insert(keys[i], hashes[i], static_cast<std::uint32_t>(i));
        }
    }

    // out[i] = the position of keys[i], or npos.
    void findAll(std::span<const std::string_view> keys, std::vector<std::uint32_t>& out) const
    {
        out.assign(keys.size(), npos);
        if (m_slots.empty())
            return;
        std::vector<std::uint32_t> hashes(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            hashes[i] = hashOf(keys[i]);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i + 2 * kAhead < keys.size())
                __builtin_prefetch(&m_slots[hashes[i + 2 * kAhead] & m_mask]);
            if (i + kAhead < keys.size())
                __builtin_prefetch(m_slots[hashes[i + kAhead] & m_mask].data);
            out[i] = find(keys[i], hashes[i]);
        }
    }

    std::optional<std::uint32_t> find(std::string_view key) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::uint32_t i = find(key, hashOf(key));
        return i == npos ? std::nullopt : std::optional<std::uint32_t>(i);
    }

private:
    static constexpr std::size_t kAhead = 8;
    struct Slot {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        std::uint32_t value = npos;  // npos marks a free slot
    };
    // Eight bytes at a time; identifiers are mostly 36-character UUIDs.
    static std::uint32_t hashOf(std::string_view key)
    {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ key.size();
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, key.data() + i, 8);
            h = (h ^ chunk) * 0xff51afd7ed558ccdULL;
            h ^= h >> 29;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, key.data() + i, key.size() - i);
        h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 32;
        return static_cast<std::uint32_t>(h);
    }
    static bool same(const Slot& s, std::string_view key, std::uint32_t h)
    {
        return s.hash == h && s.size == key.size() && std::memcmp(s.data, key.data(), key.size()) == 0;
    }
    void insert(std::string_view key, std::uint32_t h, std::uint32_t value)
    {
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.value == npos) {
                s = {key.data(), static_cast<std::uint32_t>(key.size()), h, value};
                return;
            }
            if (same(s, key, h))
                return;
        }
    }
    std::uint32_t find(std::string_view key, std::uint32_t h) const
    {
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.value == npos)
                return npos;
            if (same(s, key, h))
                return s.value;
        }
    }
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

// What the analysis needs of an athlete, read once per recompute.
struct Facts {
    const Json* record = nullptr;
    double weight = 0;
    int position = 0;   // age-class position; the class count when none
    int sex = NoSex;    // SexTable id
    int rank = 0;       // position and sex order in one number, for sorting
};

struct WeightClassRef {
    const Json* record;
    int sex;
    double max;  // kOpen for an open class
};

struct Band {
    double lower;  // exclusive
    double upper;  // inclusive; kOpen when open
    const Json* weightClass;
    bool fits(double w) const { return w > lower && w <= upper; }
};

// The bands of one lane. Up to the first open band each starts where the one
// before ends, so those form a chain that one binary search covers; any later
// band (a further open class) starts from 0 again.
struct Bands {
    std::vector<Band> all;
    std::size_t chain = 0;

    // Calls fn(index) for every band that `w` fits until fn returns true.
    template <class Fn>
    void forEachFit(double w, Fn&& fn) const
    {
        const auto end = all.begin() + static_cast<std::ptrdiff_t>(chain);
        const auto it = std::lower_bound(all.begin(), end, w, [](const Band& b, double v) { return b.upper < v; });
        if (it != end && w > it->lower && fn(static_cast<std::size_t>(it - all.begin())))
            return;
        for (std::size_t b = chain; b < all.size(); ++b)
            if (all[b].fits(w) && fn(b))
                return;
    }
};

int positionOfAge(const std::vector<double>& sortedMax, double age)
{
    // First class whose max is at least the age; a class without max takes every age.
    return static_cast<int>(std::lower_bound(sortedMax.begin(), sortedMax.end(), age) - sortedMax.begin());
}

// Athlete order: age-class position, then sex order, then weight.
struct OrderKey {
    const Json* record;
    double weight;
    int position;
    int sexOrder;
};

bool athleteBefore(const OrderKey& a, const OrderKey& b)
{
    if (a.position != b.position)
        return a.position < b.position;
    if (a.sexOrder != b.sexOrder)
        return a.sexOrder < b.sexOrder;
    return a.weight < b.weight;
}

// Stable; insertion sort for the usual handful of pool members.
template <class It, class Less>
void stableSortSmall(It first, It last, Less less)
{
    if (last - first > 24) {
        std::stable_sort(first, last, less);
        return;
    }
    for (It i = first; i != last; ++i) {
        auto x = *i;
        It j = i;
        for (; j != first && less(x, *(j - 1)); --j)
            *j = *(j - 1);
        *j = x;
    }
}

void appendLaneKey(std::string& key, std::optional<std::string_view> ageClassUuid,
                   std::optional<std::string_view> sex)
{
    key += ageClassUuid ? *ageClassUuid : kNull;
    key += '|';
    key += sex ? *sex : kNull;
}

} // namespace

struct PoolAnalysisResult::Data {
    PoolInputs in;
    SexTable sexes;
    std::vector<const Json*> sortedAgeClasses;
    std::vector<double> sortedMax;
    std::unordered_map<std::string_view, const Json*> ageClassById;  // the first with each uuid
    std::vector<std::optional<std::string_view>> sortedIds;           // uuid per sorted position
    std::vector<const Json*> sortedById;                              // ageClassById of that uuid
    std::unordered_map<std::string_view, std::vector<WeightClassRef>> weightClassesByAgeClass;
    std::vector<Facts> athletes;
    std::vector<std::string_view> athleteIds;  // parallel to athletes
    FlatIndex athleteById;
    std::vector<PoolAssociation> associations;
    std::vector<const Json*> members;    // every pool's athletes, one after the other
    std::deque<std::string> texts;       // lane keys and other texts the associations point into
    FlatIndex byPool;
    bool hard = false;
    bool soft = false;
    bool hasVirtual = false;
    bool officialOnlyHard = false;

    double ageOf(const Json& athlete) const { return in.referenceYear - yearOf(athlete); }

    void buildCatalog();
    void indexAthletes();
    Bands bandsFor(std::optional<std::string_view> ageClassUuid, int sex) const;
};

void PoolAnalysisResult::Data::buildCatalog()
{
    std::vector<std::pair<double, const Json*>> ages;
    for (const Json& ac : listOr(in.ageClasses)) {
        if (!ac.is_object())
            continue;
        ages.emplace_back(maxOf(ac), &ac);
        if (const auto id = idOf(ac, "uuid"))
            ageClassById.try_emplace(*id, &ac);
    }
    std::stable_sort(ages.begin(), ages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [max, ac] : ages) {
        sortedMax.push_back(max);
        sortedAgeClasses.push_back(ac);
        const auto id = idOf(*ac, "uuid");
        sortedIds.push_back(id);
        sortedById.push_back(id ? ageClassById.at(*id) : nullptr);
    }

    for (const Json& wc : listOr(in.weightClasses)) {
        if (!wc.is_object())
            continue;
        const auto owner = idOf(wc, "ageClassUuid");
        if (!owner)
            continue;
        weightClassesByAgeClass[*owner].push_back({&wc, sexes.idOf(wc), maxOf(wc)});
    }
}

void PoolAnalysisResult::Data::indexAthletes()
{
    const Json& list = listOr(in.athletes);
    athletes.reserve(list.size());
    athleteIds.reserve(list.size());
    for (const Json& a : *list.get_ptr<const Json::array_t*>()) {
        const AthleteFields f = athleteFields(a);
        const auto* id = f.uuid ? f.uuid->get_ptr<const std::string*>() : nullptr;
        if (!id)
            continue;  // no pool can name it
        const double age = in.referenceYear - numberIn(f.yearOfBirth).value_or(0.0);
        const int position = positionOfAge(sortedMax, age);
        const int sex = sexes.idOfValue(f.sex);
        athletes.push_back({&a, numberIn(f.weight).value_or(0.0), position, sex, position * 4 + SexTable::order(sex)});
        athleteIds.push_back(*id);
    }
    // The first athlete with an identifier is the one pools name.
    athleteById.build(athleteIds);
}

Bands PoolAnalysisResult::Data::bandsFor(std::optional<std::string_view> ageClassUuid, int sex) const
{
    Bands bands;
    if (!ageClassUuid || sex == NoSex)
        return bands;
    const auto it = weightClassesByAgeClass.find(*ageClassUuid);
    if (it == weightClassesByAgeClass.end())
        return bands;
    std::vector<const WeightClassRef*> classes;
    for (const WeightClassRef& wc : it->second)
        if (wc.sex == sex)
            classes.push_back(&wc);
    std::stable_sort(classes.begin(), classes.end(),
                     [](const WeightClassRef* a, const WeightClassRef* b) { return a->max < b->max; });
    double lower = 0;
    for (const WeightClassRef* wc : classes) {
        bands.all.push_back({lower, wc->max, wc->record});
        // After an open class the next band starts from 0 again.
        lower = wc->max == kOpen ? 0 : wc->max;
    }
    bands.chain = bands.all.size();
    for (std::size_t b = 0; b < bands.all.size(); ++b) {
        if (bands.all[b].upper == kOpen) {
            bands.chain = b + 1;
            break;
        }
    }
    return bands;
}

PoolAnalysisResult::PoolAnalysisResult()
    : d(std::make_unique<Data>())
{
}
PoolAnalysisResult::PoolAnalysisResult(PoolAnalysisResult&&) noexcept = default;
PoolAnalysisResult& PoolAnalysisResult::operator=(PoolAnalysisResult&&) noexcept = default;
PoolAnalysisResult::~PoolAnalysisResult() = default;

bool PoolAnalysisResult::officialMode() const { return d->in.officialMode; }
int PoolAnalysisResult::referenceYear() const { return d->in.referenceYear; }
const std::vector<const Json*>& PoolAnalysisResult::sortedAgeClasses() const { return d->sortedAgeClasses; }
const std::vector<PoolAssociation>& PoolAnalysisResult::associations() const { return d->associations; }
bool PoolAnalysisResult::hasHardViolations() const { return d->hard; }
bool PoolAnalysisResult::hasSoftViolations() const { return d->soft; }
bool PoolAnalysisResult::hasVirtualClasses() const { return d->hasVirtual; }
bool PoolAnalysisResult::officialOnlyHard() const { return d->officialOnlyHard; }

const Json* PoolAnalysisResult::matchAgeClass(const Json& athlete) const
{
    const int pos = ageClassIndex(athlete);
    return pos < static_cast<int>(d->sortedAgeClasses.size()) ? d->sortedAgeClasses[pos] : nullptr;
}

int PoolAnalysisResult::ageClassIndex(const Json& athlete) const
{
    return positionOfAge(d->sortedMax, d->in.referenceYear - yearOf(athlete));
}

std::vector<const Json*> PoolAnalysisResult::sortAthletes(std::span<const Json* const> athletes) const
{
    std::vector<OrderKey> keys;
    keys.reserve(athletes.size());
    for (const Json* a : athletes)
        if (a)
            keys.push_back({a, weightOf(*a), positionOfAge(d->sortedMax, d->ageOf(*a)), sexOrderOf(*a)});
    stableSortSmall(keys.begin(), keys.end(), athleteBefore);
    std::vector<const Json*> out;
    out.reserve(keys.size());
    for (const OrderKey& k : keys)
        out.push_back(k.record);
    return out;
}

const Json* PoolAnalysisResult::detectAgeClass(std::span<const Json* const> athletes) const
{
    // Classes with equal max are never matched after the first of them, so the
    // greatest max present is the highest position present.
    const int count = static_cast<int>(d->sortedAgeClasses.size());
    int best = -1;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        const int pos = ageClassIndex(*a);
        if (pos < count && pos > best)
            best = pos;
    }
    return best < 0 ? nullptr : d->sortedAgeClasses[best];
}

std::optional<std::string> PoolAnalysisResult::sexOfAthletes(std::span<const Json* const> athletes) const
{
    std::optional<std::optional<std::string>> first;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        auto sex = sexTextOf(*a);
        if (!first)
            first = std::move(sex);
        else if (*first != sex)
            return std::string("mixed");
    }
    return first ? *first : std::nullopt;
}

std::string PoolAnalysisResult::laneOf(std::span<const Json* const> athletes,
                                       std::optional<std::string_view> storedAgeClassUuid) const
{
    int lowest = std::numeric_limits<int>::max();
    int highest = -1;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        const int pos = ageClassIndex(*a);
        lowest = std::min(lowest, pos);
        highest = std::max(highest, pos);
    }
    const bool mixedAgeClass = highest >= 0 && lowest != highest;
    std::optional<std::string_view> ageClass;
    if (!d->in.officialMode && mixedAgeClass && storedAgeClassUuid && !storedAgeClassUuid->empty())
        ageClass = storedAgeClassUuid;
    else if (const Json* detected = detectAgeClass(athletes))
        ageClass = idOf(*detected, "uuid");
    const auto sex = sexOfAthletes(athletes);
    std::string key;
    appendLaneKey(key, ageClass, sex ? std::optional<std::string_view>(*sex) : std::nullopt);
    return key;
}

const PoolAssociation* PoolAnalysisResult::byPool(std::string_view uuid) const
{
    const auto i = d->byPool.find(uuid);
    return i ? &d->associations[*i] : nullptr;
}

const Json* PoolAnalysisResult::athleteByUuid(std::string_view uuid) const
{
    const auto i = d->athleteById.find(uuid);
    return i ? d->athletes[*i].record : nullptr;
}

namespace {

struct Lane {
    std::optional<std::string_view> ageClassUuid;
    int sex = NoSex;
    std::vector<std::uint32_t> pools;  // pools-list order
};

} // namespace

PoolAnalysisResult analysePools(const PoolInputs& inputs)
{
    PoolAnalysisResult result;
    PoolAnalysisResult::Data& d = *result.d;
    d.in = inputs;
    d.buildCatalog();
    d.indexAthletes();

    const Json::array_t& pools = *listOr(inputs.pools).get_ptr<const Json::array_t*>();
    const std::size_t poolCount = pools.size();
    const int classCount = static_cast<int>(d.sortedAgeClasses.size());
    d.associations.resize(poolCount);

    // Pool p's members are memberIdx[begin[p] .. begin[p + 1]), as athlete indices.
    std::vector<std::uint32_t> memberIdx;
    std::vector<std::uint32_t> begin;
    memberIdx.reserve(listOr(inputs.athletes).size());
    begin.reserve(poolCount + 1);
    std::vector<Lane> lanes;
    std::unordered_map<std::string_view, std::size_t> laneIndex;
    std::string key;

    // Every pool's identifiers resolved in one batch.
    std::vector<std::string_view> named;
    std::vector<std::uint32_t> namedBegin;
    namedBegin.reserve(poolCount + 1);
    std::vector<PoolFields> fields;
    fields.reserve(poolCount);
    for (const Json& pool : pools) {
        namedBegin.push_back(static_cast<std::uint32_t>(named.size()));
        fields.push_back(poolFields(pool));
        const Json* ids = fields.back().athleteUuids;
        if (const auto* list = ids ? ids->get_ptr<const Json::array_t*>() : nullptr)
            for (const Json& id : *list)
                if (const auto* text = id.get_ptr<const std::string*>())
                    named.push_back(*text);
    }
    namedBegin.push_back(static_cast<std::uint32_t>(named.size()));
    std::vector<std::uint32_t> resolved;
    d.athleteById.findAll(named, resolved);

    // Per pool: members, order, sex, weights, age classes, lane.
    std::size_t p = 0;
    for (; p < poolCount; ++p) {
        PoolAssociation& a = d.associations[p];
        const std::uint32_t first = static_cast<std::uint32_t>(memberIdx.size());
        begin.push_back(first);

        const Json* uuid = fields[p].uuid;
        if (const auto* text = uuid ? uuid->get_ptr<const std::string*>() : nullptr)
            a.uuid = *text;
        else if (uuid && !uuid->is_null())
            a.uuid = d.texts.emplace_back(textOf(uuid).toStdString());
        a.storedAgeClassUuid = storedAgeClassOf(fields[p].ageClassUuid);

        for (std::uint32_t k = namedBegin[p]; k < namedBegin[p + 1]; ++k)
            if (resolved[k] != FlatIndex::npos)
                memberIdx.push_back(resolved[k]);
        const auto mb = memberIdx.begin() + first;
        const auto me = memberIdx.end();
        stableSortSmall(mb, me, [&](std::uint32_t x, std::uint32_t y) {
            const Facts& fx = d.athletes[x];
            const Facts& fy = d.athletes[y];
            return fx.rank != fy.rank ? fx.rank < fy.rank : fx.weight < fy.weight;
        });

        if (mb == me) {
            a.laneKey = "null|null";
            continue;
        }

        const Facts& lowest = d.athletes[*mb];
        const Facts& highest = d.athletes[*(me - 1)];
        double minW = lowest.weight;
        double maxW = lowest.weight;
        bool mixedSex = false;
        int detected = -1;
        for (auto it = mb; it != me; ++it) {
            const Facts& f = d.athletes[*it];
            minW = std::min(minW, f.weight);
            maxW = std::max(maxW, f.weight);
            mixedSex = mixedSex || f.sex != lowest.sex;
            if (f.position < classCount)
                detected = std::max(detected, f.position);
        }
        const int sex = mixedSex ? int(Mixed) : lowest.sex;
        a.minWeight = minW;
        a.maxWeight = maxW;
        a.hasMixedSex = mixedSex;
        a.sex = d.sexes.text(sex);
        // Members are sorted by position, so the ends tell whether it varies.
        a.hasMixedAgeClass = lowest.position != highest.position;
        a.computedAgeClass = detected >= 0 ? d.sortedAgeClasses[detected] : nullptr;

        const bool honoured = !inputs.officialMode && a.hasMixedAgeClass && a.storedAgeClassUuid;
        if (honoured) {
            a.effectiveAgeClassUuid = a.storedAgeClassUuid;
            const auto ac = d.ageClassById.find(*a.storedAgeClassUuid);
            a.effectiveAgeClass = ac == d.ageClassById.end() ? nullptr : ac->second;
        } else if (detected >= 0) {
            a.effectiveAgeClassUuid = d.sortedIds[detected];
            a.effectiveAgeClass = d.sortedById[detected];
        }

        // Any pair more than 5 kg apart: an athlete is in one exactly when it
        // is more than 5 kg from the lightest or the heaviest.
        std::vector<std::string_view> violators;
        std::vector<std::string_view> older;
        const double olderMax = honoured && a.effectiveAgeClass ? maxOf(*a.effectiveAgeClass) : kOpen;
        for (auto it = mb; it != me; ++it) {
            const Facts& f = d.athletes[*it];
            if (maxW - f.weight > 5 || f.weight - minW > 5)
                violators.push_back(d.athleteIds[*it]);
            if (olderMax != kOpen && d.ageOf(*f.record) > olderMax)
                older.push_back(d.athleteIds[*it]);
        }
        if (!violators.empty())
            a.weightViolators = IdSet(std::move(violators));
        if (!older.empty())
            a.olderThanAssigned = IdSet(std::move(older));

        key.clear();
        appendLaneKey(key, a.effectiveAgeClassUuid, a.sex);
        auto laneIt = laneIndex.find(key);
        if (laneIt == laneIndex.end()) {
            const std::string& stored = d.texts.emplace_back(key);
            laneIt = laneIndex.emplace(stored, lanes.size()).first;
            lanes.push_back({a.effectiveAgeClassUuid, sex, {}});
        }
        a.laneKey = laneIt->first;
        lanes[laneIt->second].pools.push_back(static_cast<std::uint32_t>(p));
    }
    begin.push_back(static_cast<std::uint32_t>(memberIdx.size()));

    d.members.reserve(memberIdx.size());
    for (std::uint32_t i : memberIdx)
        d.members.push_back(d.athletes[i].record);
    for (std::size_t i = 0; i < poolCount; ++i)
        d.associations[i].athletes = std::span<const Json* const>(d.members.data() + begin[i], begin[i + 1] - begin[i]);

    // Per lane: overlap, bands, fitting, conflicts and the pool's class.
    std::vector<int> fit;
    std::vector<int> hitPools;
    std::vector<int> lastHit;
    std::vector<int> assigned;
    std::vector<std::uint32_t> byMax;
    for (const Lane& lane : lanes) {
        auto& A = d.associations;
        byMax = lane.pools;
        std::stable_sort(byMax.begin(), byMax.end(),
                         [&](std::uint32_t x, std::uint32_t y) { return A[x].maxWeight < A[y].maxWeight; });
        for (std::size_t k = 0; k + 1 < byMax.size(); ++k) {
            if (A[byMax[k]].maxWeight >= A[byMax[k + 1]].minWeight) {
                A[byMax[k]].unresolvableOverlap = true;
                A[byMax[k + 1]].unresolvableOverlap = true;
            }
        }

        const Bands bands = d.bandsFor(lane.ageClassUuid, lane.sex);
        const std::size_t bandCount = bands.all.size();
        const std::size_t poolsInLane = lane.pools.size();
        fit.assign(poolsInLane, -1);
        hitPools.assign(bandCount, 0);
        lastHit.assign(bandCount, -1);
        assigned.assign(bandCount, 0);

        for (std::size_t j = 0; j < poolsInLane; ++j) {
            const PoolAssociation& a = A[lane.pools[j]];
            for (std::size_t b = 0; b < bandCount; ++b) {
                if (a.minWeight > bands.all[b].lower && a.maxWeight <= bands.all[b].upper) {
                    fit[j] = static_cast<int>(b);
                    ++assigned[b];
                    break;
                }
            }
        }
        // Conflicts in time linear in the athletes: count, per band, the pools
        // with a member in it and the pools that took it.
        const auto forEachHit = [&](std::size_t j, auto&& fn) {
            const std::uint32_t pool = lane.pools[j];
            bool stop = false;
            for (std::uint32_t k = begin[pool]; k < begin[pool + 1] && !stop; ++k)
                bands.forEachFit(d.athletes[memberIdx[k]].weight, [&](std::size_t b) { return stop = fn(b); });
        };
        if (bandCount > 0) {
            for (std::size_t j = 0; j < poolsInLane; ++j) {
                forEachHit(j, [&](std::size_t b) {
                    if (lastHit[b] != static_cast<int>(j)) {
                        lastHit[b] = static_cast<int>(j);
                        ++hitPools[b];
                    }
                    return false;
                });
            }
        }
        for (std::size_t j = 0; j < poolsInLane; ++j) {
            PoolAssociation& a = A[lane.pools[j]];
            bool conflict = fit[j] >= 0 && hitPools[fit[j]] >= 2;
            if (!conflict && bandCount > 0) {
                forEachHit(j, [&](std::size_t b) {
                    const int others = assigned[b] - (fit[j] == static_cast<int>(b) ? 1 : 0);
                    conflict = others > 0;
                    return conflict;
                });
            }
            if (fit[j] >= 0 && !conflict) {
                a.definedClass = bands.all[fit[j]].weightClass;
            } else {
                VirtualClass& v = a.virtualClass.emplace();
                v.label = virtualClassLabel(a.maxWeight);
                v.sex = a.sex;
                v.max = a.maxWeight;
                v.ageClassUuid = lane.ageClassUuid;
            }
        }
    }

    // Violations and the summary flags.
    const bool official = inputs.officialMode;
    for (PoolAssociation& a : d.associations) {
        if (a.athletes.empty())
            continue;
        if (a.unresolvableOverlap)
            a.hardViolations.append(Violation::UnresolvableOverlap);
        if (official) {
            if (a.virtualClass)
                a.hardViolations.append(Violation::VirtualClass);
            if (a.hasMixedAgeClass)
                a.hardViolations.append(Violation::MixedAgeClass);
            if (!a.weightViolators.empty())
                a.hardViolations.append(Violation::WeightSpread);
        } else {
            if (a.hasMixedAgeClass)
                a.softViolations.append(Violation::MixedAgeClass);
            if (!a.weightViolators.empty())
                a.softViolations.append(Violation::WeightSpread);
            if (!a.olderThanAssigned.empty())
                a.softViolations.append(Violation::OlderThanAssigned);
        }
        if (a.hasMixedSex)
            a.softViolations.append(Violation::MixedSex);
        if (a.athletes.size() == 1)
            a.softViolations.append(Violation::SingleAthlete);

        d.hard = d.hard || !a.hardViolations.empty();
        d.soft = d.soft || !a.softViolations.empty();
        d.hasVirtual = d.hasVirtual || a.virtualClass.has_value();
        if (official)
            for (Violation v : a.hardViolations)
                d.officialOnlyHard = d.officialOnlyHard || v != Violation::UnresolvableOverlap;
    }

    std::vector<std::string_view> poolIds;
    poolIds.reserve(poolCount);
    for (const PoolAssociation& a : d.associations)
        poolIds.push_back(a.uuid.data() ? a.uuid : std::string_view(""));  // no uuid: found under ""
    d.byPool.build(poolIds);
    return result;
}

Json nestedCatalog(const Json& ageClasses, const Json& weightClasses)
{
    std::unordered_map<std::string_view, std::vector<const Json*>> byOwner;
    if (weightClasses.is_array()) {
        for (const Json& wc : weightClasses)
            if (const auto owner = idOf(wc, "ageClassUuid"))
                byOwner[*owner].push_back(&wc);
    }
    Json out = Json::array();
    if (!ageClasses.is_array())
        return out;
    for (const Json& ac : ageClasses) {
        if (!ac.is_object()) {
            out.push_back(ac);
            continue;
        }
        Json entry = ac;
        entry.erase("weightClasses");
        Json list = Json::array();
        if (const auto id = idOf(ac, "uuid")) {
            if (const auto it = byOwner.find(*id); it != byOwner.end()) {
                for (const Json* wc : it->second) {
                    Json copy = *wc;
                    copy.erase("ageClassUuid");
                    list.push_back(std::move(copy));
                }
            }
        }
        entry["weightClasses"] = std::move(list);
        out.push_back(std::move(entry));
    }
    return out;
}

ExportSections PoolAnalysisResult::buildExport(const UuidSource& newUuid) const
{
    ExportSections out;
    out.ageClasses = nestedCatalog(listOr(d->in.ageClasses), listOr(d->in.weightClasses));

    std::unordered_map<std::string, std::size_t> exported;
    for (std::size_t i = 0; i < out.ageClasses.size(); ++i)
        if (const auto id = idOf(out.ageClasses[i], "uuid"))
            exported.try_emplace(std::string(*id), i);
    std::vector<bool> grown(out.ageClasses.size(), false);

    const auto optionalText = [](std::optional<std::string_view> s) { return s ? Json(*s) : Json(nullptr); };
    std::size_t i = 0;
    for (const Json& pool : listOr(d->in.pools)) {
        const PoolAssociation& a = d->associations[i++];
        Json weightClassUuid = nullptr;
        if (a.definedClass) {
            if (const Json* id = member(*a.definedClass, "uuid"))
                weightClassUuid = *id;
        } else if (a.virtualClass) {
            const std::string id = (newUuid ? newUuid() : randomUuid()).toStdString();
            weightClassUuid = id;
            const VirtualClass& v = *a.virtualClass;
            if (v.ageClassUuid) {
                if (const auto it = exported.find(std::string(*v.ageClassUuid)); it != exported.end()) {
                    Json entry = Json::object();
                    entry["uuid"] = id;
                    entry["label"] = v.label;
                    entry["sex"] = optionalText(v.sex);
                    entry["max"] = v.max;
                    entry["virtual"] = true;
                    out.ageClasses[it->second]["weightClasses"].push_back(std::move(entry));
                    grown[it->second] = true;
                }
            }
        }
        Json entry = Json::object();
        const Json* uuid = member(pool, "uuid");
        const Json* ids = member(pool, "athleteUuids");
        const Json* stored = member(pool, "ageClassUuid");
        entry["uuid"] = uuid ? *uuid : Json(nullptr);
        entry["athleteUuids"] = ids ? *ids : Json::array();
        entry["ageClassUuid"] = stored ? *stored : Json(nullptr);
        entry["weightClassUuid"] = std::move(weightClassUuid);
        out.pools.push_back(std::move(entry));
    }

    // Appending one by one and re-sorting each time gives the same order as one
    // stable sort after all appends.
    for (std::size_t k = 0; k < grown.size(); ++k) {
        if (!grown[k])
            continue;
        Json& list = out.ageClasses[k]["weightClasses"];
        std::vector<std::pair<double, Json*>> order;
        order.reserve(list.size());
        for (Json& wc : list)
            order.emplace_back(maxOf(wc), &wc);
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        Json sorted = Json::array();
        for (auto& [max, wc] : order)
            sorted.push_back(std::move(*wc));
        list = std::move(sorted);
    }

    out.rejectImport = d->hard;
    return out;
}

} // namespace kivora
