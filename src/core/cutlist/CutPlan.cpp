/*
 * Turns pieces in mm and a set of stock lengths into bars: lengths become micrometres, each piece
 * carries one kerf, and each stock length's room is filled with packBins. planCuts builds a
 * Problem, sets aside pieces that no length holds, then runs planInOrder once for each ordering of
 * the stock lengths, each with a growing share of the time limit, and keeps the best Draft
 * according to better. It ends with a lower bound on the ordered length, worked out from the
 * placed pieces. planCutsFirstFit shares makeProblem, sortOut and makeBar but packs everything
 * into the longest length alone.
 */
#include "cutlist/CutPlan.h"

#include "common/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace kovanor::cutlist {

namespace {

using Clock = std::chrono::steady_clock;

// The upper bound that checkSettings and makeProblem apply to kerf, trim, offcut, stock lengths
// and pieces.
constexpr double kMaxLength = 1'000'000; // mm: a kilometre bounds every length

struct Stock {
    int index = 0;
    Size length = 0; // um
    // Adding one kerf back offsets the kerf that every size carries, since no cut follows the last
    // piece: a 12000 mm bar with a 3 mm kerf and no trim has room for 12003000 µm, which holds
    // exactly two 5998.5 mm pieces of 6001500 µm each, and 5998.5 + 3 + 5998.5 = 12000.
    Size capacity = 0; // um: the length less the trims, plus the kerf the last piece does not need
    // Money when every length is priced, else the length itself in µm, so unpriced plans prefer
    // less ordered length.
    long double cost = 0;
    // numeric_limits<long>::max() stands for unlimited, and that value is never counted down.
    long available = 0;
};

// Everything a plan needs in the packing's units.
struct Problem {
    std::vector<Size> sizes; // um: each piece plus one kerf
    std::vector<Stock> stock;
    Size kerf = 0, trim = 0;
};

Problem makeProblem(const std::vector<double>& pieces, const CutSettings& settings)
{
    checkSettings(settings);
    Problem p;
    p.kerf = toMicrometres(settings.kerf);
    p.trim = toMicrometres(settings.trim);
    // The first length decides pricing; checkSettings has already required that all lengths or
    // none are priced.
    const bool priced = settings.stock.front().pricePerMetre.has_value();
    for (size_t s = 0; s < settings.stock.size(); ++s) {
        const StockLength& st = settings.stock[s];
        Stock info;
        info.index = static_cast<int>(s);
        info.length = toMicrometres(st.length);
        info.capacity = info.length - 2 * p.trim + p.kerf;
        info.cost = priced ? static_cast<long double>(*st.pricePerMetre) * st.length / 1000
                           : static_cast<long double>(info.length);
        info.available = st.limit ? *st.limit : std::numeric_limits<long>::max();
        p.stock.push_back(info);
    }
    for (double piece : pieces) {
        // Written as !(piece > 0) so NaN is rejected too; this throws std::invalid_argument, not
        // InputError.
        if (!(piece > 0) || piece > kMaxLength)
            throw std::invalid_argument("a piece must be longer than 0 and at most a kilometre");
        p.sizes.push_back(toMicrometres(piece) + p.kerf);
    }
    return p;
}

struct Draft {
    std::vector<Bar> bars;
    std::vector<int> noStockLeft;
    long double cost = 0;
    bool optimal = true; // each packing proven, and nothing moved between lengths
};

Bar makeBar(const Problem& p, const Stock& s, std::vector<int> pieces)
{
    Bar bar;
    bar.stock = s.index;
    bar.length = static_cast<double>(s.length) / 1000;
    Size load = 0;
    for (int i : pieces)
        load += p.sizes[i];
    // load includes a kerf for each piece, so a bar filled to its capacity leaves a negative rest
    // of up to one kerf, which is clamped to 0: in the example above, 12000000 − 12003000 µm gives
    // an offcut of 0.
    bar.offcut = static_cast<double>(std::max<Size>(0, s.length - 2 * p.trim - load)) / 1000;
    bar.pieces = std::move(pieces);
    return bar;
}

Size barLoad(const Problem& p, const Bar& bar)
{
    Size load = 0;
    for (int i : bar.pieces)
        load += p.sizes[i];
    return load;
}

// Packs the pieces into the stock lengths in the given order: each length
// takes, up to the bars it has, the fullest bars of a packing of the pieces
// it can hold; what is left goes to the next. Then each bar moves to the
// cheapest length that still holds it.
Draft planInOrder(const Problem& p, const std::vector<int>& order, std::vector<int> left, Clock::time_point deadline)
{
    Draft draft;
    std::vector<long> available(p.stock.size());
    for (size_t s = 0; s < p.stock.size(); ++s)
        available[s] = p.stock[s].available;
    // Lengths are tried in the given order; a length with no bars left, or with no piece short
    // enough for it, is skipped and its pieces stay for later lengths.
    for (int s : order) {
        if (left.empty())
            break;
        if (available[s] == 0)
            continue;
        std::vector<int> fit, rest;
        for (int i : left)
            (p.sizes[i] <= p.stock[s].capacity ? fit : rest).push_back(i);
        if (fit.empty())
            continue;
        std::vector<Size> sizes;
        for (int i : fit)
            sizes.push_back(p.sizes[i]);
        PackLimits limits;
        limits.deadline = deadline;
        // Each call gets the candidate's deadline but otherwise the default limits.
        PackResult packed = packBins(sizes, p.stock[s].capacity, limits);
        draft.optimal = draft.optimal && packed.optimal;
        // Only the first take bins become bars; packBins returns bins fullest first, so the
        // fullest are kept, and the pieces of the other bins go back for the next length.
        const long take = std::min<long>(available[s], static_cast<long>(packed.bins.size()));
        for (long b = 0; b < static_cast<long>(packed.bins.size()); ++b) {
            std::vector<int> pieces;
            for (int k : packed.bins[b])
                pieces.push_back(fit[k]);
            if (b < take)
                draft.bars.push_back(makeBar(p, p.stock[s], std::move(pieces)));
            else
                rest.insert(rest.end(), pieces.begin(), pieces.end());
        }
        if (available[s] != std::numeric_limits<long>::max())
            available[s] -= take;
        left = std::move(rest);
    }
    // Pieces that no length could take, because its bars ran out, are reported as noStockLeft.
    draft.noStockLeft = left;

    // The fullest bars choose first.
    std::stable_sort(draft.bars.begin(), draft.bars.end(),
        [&](const Bar& a, const Bar& b) { return barLoad(p, a) > barLoad(p, b); });
    // Each bar may move to a cheaper length that has a bar left and room for its load, with ties
    // going to the shorter length, and its old length gets a bar back. A moved bar no longer
    // belongs to a proven packing, so the draft stops counting as optimal.
    for (Bar& bar : draft.bars) {
        const Size load = barLoad(p, bar);
        int best = bar.stock;
        for (const Stock& s : p.stock)
            if (available[s.index] > 0 && s.capacity >= load
                && (s.cost < p.stock[best].cost || (s.cost == p.stock[best].cost && s.length < p.stock[best].length)))
                best = s.index;
        if (best != bar.stock) {
            if (available[bar.stock] != std::numeric_limits<long>::max())
                ++available[bar.stock];
            if (available[best] != std::numeric_limits<long>::max())
                --available[best];
            bar = makeBar(p, p.stock[best], std::move(bar.pieces));
            draft.optimal = false;
        }
        draft.cost += p.stock[bar.stock].cost;
    }
    return draft;
}

// Ranks drafts by fewer unplaced pieces, then lower cost, then fewer bars; drafts equal on all
// three rank as not better.
bool better(const Draft& a, const Draft& b)
{
    if (a.noStockLeft.size() != b.noStockLeft.size())
        return a.noStockLeft.size() < b.noStockLeft.size();
    if (a.cost != b.cost)
        return a.cost < b.cost;
    return a.bars.size() < b.bars.size();
}

std::vector<int> longestFirst(const Problem& p)
{
    std::vector<int> order(p.stock.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so equal lengths keep their index order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return p.stock[a].length > p.stock[b].length; });
    return order;
}

// Splits off the pieces that no stock length holds.
std::vector<int> sortOut(const Problem& p, CutPlan& plan)
{
    // Trim and kerf are the same for every length, so the largest room is the longest length's; a
    // piece above it goes to tooLong by index and is never packed.
    Size longest = 0;
    for (const Stock& s : p.stock)
        longest = std::max(longest, s.capacity);
    std::vector<int> fitting;
    for (int i = 0; i < static_cast<int>(p.sizes.size()); ++i)
        (p.sizes[i] <= longest ? fitting : plan.tooLong).push_back(i);
    return fitting;
}

} // namespace

Size toMicrometres(double mm)
{
    // Rounds to the nearest micrometre: 6000.0004 mm gives 6000000.
    return static_cast<Size>(std::llround(mm * 1000));
}

void checkSettings(const CutSettings& settings)
{
    using common::InputError;
    if (settings.stock.empty())
        throw InputError("no stock length given");
    // isfinite rejects NaN and infinity before the range comparisons.
    auto inRange = [](double v) { return std::isfinite(v) && v >= 0 && v <= kMaxLength; };
    if (!inRange(settings.kerf))
        throw InputError("the kerf must be between 0 and 1000000 mm");
    if (!inRange(settings.trim))
        throw InputError("the end trim must be between 0 and 1000000 mm");
    if (!inRange(settings.minOffcut))
        throw InputError("the smallest offcut kept must be between 0 and 1000000 mm");
    const bool priced = settings.stock.front().pricePerMetre.has_value();
    for (const StockLength& s : settings.stock) {
        if (!inRange(s.length) || s.length <= 0)
            throw InputError("a stock length must be more than 0 and at most 1000000 mm");
        // Compared in micrometres, as the packing uses them, so each bar keeps at least one
        // micrometre after trimming.
        if (toMicrometres(s.length) <= 2 * toMicrometres(settings.trim))
            throw InputError("the end trim leaves nothing of a stock length");
        // The first length decides whether prices are expected.
        if (s.pricePerMetre.has_value() != priced)
            throw InputError("give a price for every stock length or for none");
        if (s.pricePerMetre && !(std::isfinite(*s.pricePerMetre) && *s.pricePerMetre >= 0))
            throw InputError("a price must be a number of at least 0");
        if (s.limit && *s.limit < 0)
            throw InputError("a number of bars must be at least 0");
    }
}

CutPlan planCuts(const std::vector<double>& pieces, const CutSettings& settings)
{
    const Problem p = makeProblem(pieces, settings);
    CutPlan plan;
    const std::vector<int> fitting = sortOut(p, plan);

    // Candidates: the longest length first, and each other length first.
    std::vector<std::vector<int>> orders { longestFirst(p) };
    // Each other order moves one length to the front and drops orders equal to the first: lengths
    // 6000, 12000, 9000 give the longest-first order 1, 2, 0, plus 0, 1, 2 and 2, 1, 0.
    if (p.stock.size() > 1)
        for (int s = 0; s < static_cast<int>(p.stock.size()); ++s) {
            std::vector<int> order = orders.front();
            std::rotate(
                order.begin(), std::find(order.begin(), order.end(), s), std::find(order.begin(), order.end(), s) + 1);
            if (order != orders.front())
                orders.push_back(order);
        }
    const auto start = Clock::now();
    Draft best;
    bool first = true;
    for (size_t k = 0; k < orders.size(); ++k) {
        // Each candidate has its share of the time.
        const auto deadline = start + settings.timeLimit * static_cast<long>(k + 1) / static_cast<long>(orders.size());
        // Deadlines run from one shared start, so candidate k must finish by (k + 1)/n of the
        // limit, and time that a fast candidate leaves over goes to the next.
        Draft draft = planInOrder(p, orders[k], fitting, deadline);
        if (first || better(draft, best)) {
            // A draft keeps its proof only when it is the only candidate; with several orders, the
            // chosen one was only compared with the other orders.
            const bool optimal = first ? draft.optimal : false;
            best = std::move(draft);
            best.optimal = optimal && orders.size() == 1;
            first = false;
        }
    }
    plan.bars = std::move(best.bars);
    plan.noStockLeft = std::move(best.noStockLeft);

    // Lower bound of the ordered length.
    std::vector<Size> placed;
    // The bound covers placed pieces only; tooLong and noStockLeft pieces are not counted.
    for (const Bar& bar : plan.bars)
        for (int i : bar.pieces)
            placed.push_back(p.sizes[i]);
    if (p.stock.size() == 1) {
        // With one length the bound is the L2 bar count times the stock length, and the plan is
        // optimal when it was proven or its bar count meets that bound.
        const long bars = placed.empty() ? 0 : lowerBoundL2(placed, p.stock[0].capacity);
        plan.lowerBoundBars = bars;
        plan.lowerBoundLength = static_cast<double>(bars) * settings.stock[0].length;
        plan.optimal = best.optimal || static_cast<long>(plan.bars.size()) == bars;
    } else {
        // Every micrometre of the pieces at the best ratio of length to room.
        long double ratio = std::numeric_limits<long double>::max();
        // With several lengths, no bar gives more room per unit of length than the best ratio, so
        // the placed sizes times that ratio bound the ordered µm, rounded up to whole mm; the plan
        // is optimal only when its ordered length reaches the bound.
        for (const Stock& s : p.stock)
            ratio = std::min(ratio, static_cast<long double>(s.length) / static_cast<long double>(s.capacity));
        const long double need = std::accumulate(placed.begin(), placed.end(), 0.0L) * ratio;
        plan.lowerBoundLength = static_cast<double>(std::ceil(need / 1000)); // whole mm
        double ordered = 0;
        for (const Bar& bar : plan.bars)
            ordered += bar.length;
        plan.optimal = ordered <= plan.lowerBoundLength;
    }
    return plan;
}

CutPlan planCutsFirstFit(const std::vector<double>& pieces, const CutSettings& settings)
{
    const Problem p = makeProblem(pieces, settings);
    CutPlan plan;
    const std::vector<int> fitting = sortOut(p, plan);
    // The longest length has the largest room, so every piece that sortOut kept fits; prices and
    // bar limits are ignored, and noStockLeft stays empty.
    const Stock& longest = p.stock[longestFirst(p).front()];
    std::vector<Size> sizes;
    for (int i : fitting)
        sizes.push_back(p.sizes[i]);
    for (const auto& bin : firstFitDecreasing(sizes, longest.capacity)) {
        std::vector<int> pieceIds;
        for (int k : bin)
            pieceIds.push_back(fitting[k]);
        plan.bars.push_back(makeBar(p, longest, std::move(pieceIds)));
    }
    return plan;
}

} // namespace kovanor::cutlist
