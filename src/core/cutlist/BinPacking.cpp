#include "cutlist/BinPacking.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>

namespace kovanor::cutlist {

namespace {

using Clock = std::chrono::steady_clock;

// Item indices, largest size first; equal sizes keep their order.
std::vector<int> decreasingOrder(const std::vector<Size>& sizes)
{
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    return order;
}

long ceilDiv(Size a, Size b)
{
    return static_cast<long>((a + b - 1) / b);
}

void checkSizes(const std::vector<Size>& sizes, Size capacity)
{
    if (capacity <= 0)
        throw std::invalid_argument("bin capacity must be positive");
    for (Size s : sizes)
        if (s <= 0 || s > capacity)
            throw std::invalid_argument("an item is empty or larger than the bin");
}

// Fullest bins first, and in each bin the largest item first: the order in
// which the pieces are cut.
void normalise(Packing& bins, const std::vector<Size>& sizes)
{
    for (auto& bin : bins)
        std::stable_sort(bin.begin(), bin.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    std::vector<std::pair<Size, size_t>> loads;
    for (size_t b = 0; b < bins.size(); ++b)
        loads.emplace_back(binLoad(bins[b], sizes), b);
    std::stable_sort(loads.begin(), loads.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    Packing sorted;
    for (const auto& [load, b] : loads)
        sorted.push_back(std::move(bins[b]));
    bins = std::move(sorted);
}

// The distinct sizes, largest first, and the items of each.
void groupBySize(const std::vector<Size>& sizes, std::vector<Size>& values, std::vector<std::vector<int>>& items)
{
    for (int i : decreasingOrder(sizes)) {
        if (values.empty() || values.back() != sizes[i]) {
            values.push_back(sizes[i]);
            items.emplace_back();
        }
        items.back().push_back(i);
    }
}

// Minimum bin slack, one bin at a time: the largest item left opens a bin,
// which then takes the subset of the items left that fills it best (an
// exact fill ends the search at once). Sizes are kept as distinct values
// with their items, so a cut list's many equal pieces cost nothing extra.
class MinimumBinSlack {
public:
    MinimumBinSlack(const std::vector<Size>& sizes, Size capacity, long nodesPerBin)
        : capacity_(capacity)
        , nodesPerBin_(nodesPerBin)
    {
        groupBySize(sizes, values_, items_);
        taken_.assign(values_.size(), 0);
        for (size_t k = 0; k < values_.size(); ++k)
            alive_.push_back(k);
    }

    // Gives up, and returns no bins, when the deadline passes.
    Packing run(Clock::time_point deadline)
    {
        Packing bins;
        while (!alive_.empty()) {
            if (bins.size() % 32 == 31 && Clock::now() >= deadline)
                return {};
            const size_t first = alive_.front();
            path_.assign(1, first);
            best_ = path_;
            taken_[first] = 1;
            bestSlack_ = capacity_ - values_[first];
            nodes_ = 0;
            search(0, bestSlack_);
            taken_[first] = 0;
            std::vector<int> bin;
            for (size_t k : best_) {
                bin.push_back(items_[k].back());
                items_[k].pop_back();
            }
            bins.push_back(std::move(bin));
            // Sizes used up leave the search for good.
            std::erase_if(alive_, [&](size_t k) { return items_[k].empty(); });
        }
        return bins;
    }

private:
    // Adds items of the sizes from alive_[pos] on to a bin with `room` left.
    void search(size_t pos, Size room)
    {
        if (room < bestSlack_) {
            bestSlack_ = room;
            best_ = path_;
        }
        if (bestSlack_ == 0 || ++nodes_ > nodesPerBin_)
            return;
        // The first size that fits: sizes are in decreasing order.
        const size_t fit = static_cast<size_t>(std::partition_point(alive_.begin() + static_cast<long>(pos),
                                                   alive_.end(), [&](size_t k) { return values_[k] > room; })
            - alive_.begin());
        // An item that fills the room exactly ends the search.
        if (fit < alive_.size() && values_[alive_[fit]] == room && available(alive_[fit])) {
            bestSlack_ = 0;
            best_ = path_;
            best_.push_back(alive_[fit]);
            return;
        }
        for (size_t i = fit; i < alive_.size(); ++i) {
            const size_t k = alive_[i];
            if (!available(k))
                continue;
            ++taken_[k];
            path_.push_back(k);
            search(i, room - values_[k]);
            path_.pop_back();
            --taken_[k];
            if (bestSlack_ == 0 || nodes_ > nodesPerBin_)
                return;
        }
    }

    bool available(size_t k) const { return taken_[k] < static_cast<int>(items_[k].size()); }

    Size capacity_;
    long nodesPerBin_;
    std::vector<Size> values_; // distinct sizes, largest first
    std::vector<std::vector<int>> items_; // the items left of each size
    std::vector<size_t> alive_; // the sizes with items left
    std::vector<int> taken_; // how many of each size the bin being filled holds
    std::vector<size_t> path_, best_; // the sizes in the bin, one entry per item
    Size bestSlack_ = 0;
    long nodes_ = 0;
};

// Sequential value correction, for pieces of few distinct lengths (a bill
// of materials has a handful of lengths in large counts): bars are filled
// one pattern at a time, each pattern the most valuable set of pieces that
// fits, used as often as the counts allow. A piece's value starts as its
// length and grows with the waste of the bars it ended up in, so that the
// next pass packs the awkward lengths first, while the bars are still
// empty. The best of the passes is kept.
class ValueCorrection {
public:
    ValueCorrection(const std::vector<Size>& sizes, Size capacity)
        : capacity_(capacity)
    {
        groupBySize(sizes, lengths_, items_);
        for (Size l : lengths_)
            values_.push_back(static_cast<double>(l));
    }

    size_t types() const { return lengths_.size(); }

    // Up to `passes` passes; an empty packing when the deadline passes first.
    Packing run(int passes, long target, Clock::time_point deadline)
    {
        Packing best;
        for (int pass = 0; pass < passes; ++pass) {
            if (Clock::now() >= deadline)
                break;
            std::vector<std::vector<int>> patterns; // counts per type, one entry per bar
            onePass(patterns);
            if (best.empty() || patterns.size() < best.size()) {
                best = toBins(patterns);
                if (static_cast<long>(best.size()) <= target)
                    break;
            }
            correct(patterns);
        }
        return best;
    }

private:
    void onePass(std::vector<std::vector<int>>& bars)
    {
        std::vector<int> left(lengths_.size());
        for (size_t k = 0; k < lengths_.size(); ++k)
            left[k] = static_cast<int>(items_[k].size());
        for (;;) {
            std::vector<int> pattern = bestPattern(left);
            int repeat = std::numeric_limits<int>::max();
            bool any = false;
            for (size_t k = 0; k < pattern.size(); ++k)
                if (pattern[k] > 0) {
                    repeat = std::min(repeat, left[k] / pattern[k]);
                    any = true;
                }
            if (!any)
                break;
            for (size_t k = 0; k < pattern.size(); ++k)
                left[k] -= pattern[k] * repeat;
            bars.insert(bars.end(), static_cast<size_t>(repeat), pattern);
        }
    }

    // The bounded knapsack of the values by depth-first search, types in
    // order of value per unit of length, cut by the fractional bound.
    std::vector<int> bestPattern(const std::vector<int>& left)
    {
        order_.clear();
        for (size_t k = 0; k < lengths_.size(); ++k)
            if (left[k] > 0)
                order_.push_back(k);
        std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
            return values_[a] / static_cast<double>(lengths_[a]) > values_[b] / static_cast<double>(lengths_[b]);
        });
        take_.assign(lengths_.size(), 0);
        bestTake_ = take_;
        bestValue_ = -1;
        nodes_ = 0;
        knapsack(0, capacity_, 0, left);
        return bestTake_;
    }

    void knapsack(size_t pos, Size room, double value, const std::vector<int>& left)
    {
        if (value > bestValue_) {
            bestValue_ = value;
            bestTake_ = take_;
        }
        if (pos == order_.size() || ++nodes_ > 5000)
            return;
        // Fractional bound over the types from pos on.
        double bound = value;
        Size r = room;
        for (size_t j = pos; j < order_.size() && r > 0; ++j) {
            const size_t k = order_[j];
            const Size fit = std::min<Size>(left[k], r / lengths_[k]);
            bound += static_cast<double>(fit) * values_[k];
            r -= fit * lengths_[k];
            if (fit < left[k] && r > 0) {
                bound += values_[k] * static_cast<double>(r) / static_cast<double>(lengths_[k]);
                r = 0;
            }
        }
        if (bound <= bestValue_)
            return;
        const size_t k = order_[pos];
        for (int n = static_cast<int>(std::min<Size>(left[k], room / lengths_[k])); n >= 0; --n) {
            take_[k] = n;
            knapsack(pos + 1, room - n * lengths_[k], value + n * values_[k], left);
        }
        take_[k] = 0;
    }

    // Values follow the waste of the bars each length was cut from.
    void correct(const std::vector<std::vector<int>>& bars)
    {
        std::vector<double> weight(lengths_.size(), 0), pieces(lengths_.size(), 0);
        for (const auto& pattern : bars) {
            Size load = 0;
            for (size_t k = 0; k < pattern.size(); ++k)
                load += pattern[k] * lengths_[k];
            const double ratio = static_cast<double>(capacity_) / static_cast<double>(std::max<Size>(load, 1));
            for (size_t k = 0; k < pattern.size(); ++k) {
                weight[k] += pattern[k] * ratio;
                pieces[k] += pattern[k];
            }
        }
        for (size_t k = 0; k < lengths_.size(); ++k)
            if (pieces[k] > 0)
                values_[k] = 0.5 * values_[k] + 0.5 * static_cast<double>(lengths_[k]) * weight[k] / pieces[k];
    }

    Packing toBins(const std::vector<std::vector<int>>& bars) const
    {
        std::vector<size_t> next(lengths_.size(), 0);
        Packing bins;
        for (const auto& pattern : bars) {
            std::vector<int> bin;
            for (size_t k = 0; k < pattern.size(); ++k)
                for (int n = 0; n < pattern[k]; ++n)
                    bin.push_back(items_[k][next[k]++]);
            bins.push_back(std::move(bin));
        }
        return bins;
    }

    Size capacity_;
    std::vector<Size> lengths_; // distinct sizes, largest first
    std::vector<std::vector<int>> items_; // the items of each size
    std::vector<double> values_;
    std::vector<size_t> order_;
    std::vector<int> take_, bestTake_;
    double bestValue_ = 0;
    long nodes_ = 0;
};

// The local search of Levine and Ducatelle's grouping algorithm: take the
// least filled bins apart, let every other bin swap one or two of its items
// for one or two free items that fill it better, and pack the (now smaller)
// free items back. A move is kept unless it needs more bins: wandering
// among packings of as many bins finds the one that frees a bin.
class LocalSearch {
public:
    LocalSearch(const std::vector<Size>& sizes, Size capacity, Packing bins, long target)
        : sizes_(sizes)
        , capacity_(capacity)
        , bins_(std::move(bins))
        , target_(target)
        , rng_(12345)
    {
        for (const auto& bin : bins_)
            loads_.push_back(binLoad(bin, sizes_));
    }

    Packing run(long budget, Clock::time_point deadline)
    {
        deadline_ = deadline;
        long spent = 0;
        int sinceClock = 0, sinceBetter = 0;
        size_t best = bins_.size();
        while (static_cast<long>(bins_.size()) > target_ && spent < budget) {
            spent += step();
            if (bins_.size() < best) {
                best = bins_.size();
                sinceBetter = 0;
            } else if (++sinceBetter == 200) {
                // Stuck: shake a part of the packing up.
                spent += kick();
                sinceBetter = 0;
            }
            if (++sinceClock == 16) {
                sinceClock = 0;
                if (Clock::now() >= deadline)
                    break;
            }
        }
        return std::move(bins_);
    }

private:
    // Takes a twentieth of the bins (at least three, the least filled
    // among them) apart and packs their items again by minimum bin slack,
    // kept unless it needs more bins. Returns the work it took.
    long kick()
    {
        const size_t count = std::min(bins_.size(), std::max<size_t>(3, bins_.size() / 20));
        std::vector<size_t> chosen { static_cast<size_t>(
            std::min_element(loads_.begin(), loads_.end()) - loads_.begin()) };
        for (size_t tries = 0; chosen.size() < count && tries < 4 * count; ++tries) {
            const size_t b = rng_() % bins_.size();
            if (std::find(chosen.begin(), chosen.end(), b) == chosen.end())
                chosen.push_back(b);
        }
        std::vector<int> items;
        std::vector<Size> sizes;
        for (size_t b : chosen)
            for (int i : bins_[b]) {
                items.push_back(i);
                sizes.push_back(sizes_[i]);
            }
        const Packing repacked = MinimumBinSlack(sizes, capacity_, 2000).run(deadline_);
        const long work = static_cast<long>(items.size()) * 2000;
        if (repacked.empty() || repacked.size() > chosen.size())
            return work;
        std::sort(chosen.begin(), chosen.end());
        for (size_t k = 0; k < chosen.size(); ++k) {
            std::vector<int>& bin = bins_[chosen[k]];
            bin.clear();
            if (k < repacked.size())
                for (int j : repacked[k])
                    bin.push_back(items[j]);
            loads_[chosen[k]] = binLoad(bin, sizes_);
        }
        // Drop the bins that were emptied.
        size_t out = 0;
        for (size_t b = 0; b < bins_.size(); ++b)
            if (!bins_[b].empty()) {
                if (out != b) {
                    bins_[out] = std::move(bins_[b]);
                    loads_[out] = loads_[b];
                }
                ++out;
            }
        bins_.resize(out);
        loads_.resize(out);
        return work;
    }

    // One move; returns the work it took. The bins a move changes are
    // logged, so that a rejected move is undone without copying the rest.
    long step()
    {
        const size_t before = bins_.size();
        log_.clear();
        logLimit_ = before;
        long work = 0;

        const size_t taken = takeApart();
        // Visit a sample of the kept bins: all of them in a small instance.
        sample_.clear();
        for (size_t tries = 0; tries < 64 && sample_.size() < std::min<size_t>(64, bins_.size()); ++tries) {
            const size_t b = rng_() % bins_.size();
            if (!bins_[b].empty())
                sample_.push_back(b);
        }
        for (size_t b : sample_)
            work += improveBin(b);
        work += static_cast<long>(free_.size() * bins_.size() / 4) + 64; // the repacking scans
        const size_t opened = repack();

        const size_t after = before - taken + opened;
        if (after > before) {
            // Undo: the logged bins get their old items back, new bins go.
            bins_.resize(before);
            loads_.resize(before);
            for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
                bins_[it->first] = std::move(it->second);
                loads_[it->first] = binLoad(bins_[it->first], sizes_);
            }
        } else {
            // Keep: drop the emptied bins.
            size_t out = 0;
            for (size_t b = 0; b < bins_.size(); ++b)
                if (!bins_[b].empty()) {
                    if (out != b) {
                        bins_[out] = std::move(bins_[b]);
                        loads_[out] = loads_[b];
                    }
                    ++out;
                }
            bins_.resize(out);
            loads_.resize(out);
        }
        return work + static_cast<long>(log_.size()) * 4;
    }

    // Logs a bin before its first change in a move.
    void touch(size_t b)
    {
        if (b >= logLimit_) // opened in this move: undone by dropping it
            return;
        for (const auto& entry : log_)
            if (entry.first == b)
                return;
        log_.emplace_back(b, bins_[b]);
    }

    void setLoad(size_t b, Size load) { loads_[b] = load; }

    // Frees the items of the least filled bin and of up to two bins drawn
    // at random; returns how many bins it emptied.
    size_t takeApart()
    {
        free_.clear();
        const size_t count = std::min<size_t>(bins_.size(), 1 + rng_() % 3);
        std::vector<size_t> chosen;
        chosen.push_back(static_cast<size_t>(std::min_element(loads_.begin(), loads_.end()) - loads_.begin()));
        for (int tries = 0; chosen.size() < count && tries < 16; ++tries) {
            size_t b = rng_() % bins_.size();
            if (std::find(chosen.begin(), chosen.end(), b) == chosen.end())
                chosen.push_back(b);
        }
        for (size_t b : chosen) {
            touch(b);
            free_.insert(free_.end(), bins_[b].begin(), bins_[b].end());
            bins_[b].clear();
            setLoad(b, 0);
        }
        return chosen.size();
    }

    // Swaps items of bin b for free items while that fills it more: none,
    // one or two of its items for one or two free ones. For each choice of
    // items out, the best items in are found in the sorted free list (a
    // binary search for one, two pointers for two). Returns the work done.
    long improveBin(size_t b)
    {
        long work = 0;
        std::sort(free_.begin(), free_.end(), [&](int x, int y) { return sizes_[x] < sizes_[y]; });
        for (;;) {
            std::vector<int>& bin = bins_[b];
            const Size room = capacity_ - loads_[b];
            const int nb = static_cast<int>(bin.size()), nf = static_cast<int>(free_.size());
            if (room == 0 || nf == 0)
                break;
            Size bestGain = 0;
            int out1 = -1, out2 = -1, in1 = -1, in2 = -1;
            bool swapEven = false;
            auto size = [&](int k) { return sizes_[free_[k]]; };
            auto tryOut = [&](int o1, int o2) {
                const Size outSize = (o1 >= 0 ? sizes_[bin[o1]] : 0) + (o2 >= 0 ? sizes_[bin[o2]] : 0);
                const Size limit = outSize + room; // the most that may come in
                // One item in: the largest that fits.
                int hi = static_cast<int>(std::upper_bound(free_.begin(), free_.end(), limit,
                                              [&](Size v, int x) { return v < sizes_[x]; })
                             - free_.begin())
                    - 1;
                // Two items out for one of the same size frees smaller items,
                // which pack more easily: a move worth making.
                if (hi >= 0 && o2 >= 0 && bestGain == 0 && out1 < 0 && size(hi) == outSize) {
                    out1 = o1, out2 = o2, in1 = hi, in2 = -1;
                    swapEven = true;
                }
                if (hi >= 0 && size(hi) - outSize > bestGain) {
                    bestGain = size(hi) - outSize;
                    out1 = o1, out2 = o2, in1 = hi, in2 = -1;
                }
                // Two items in.
                for (int i = 0, j = hi; i < j;) {
                    ++work;
                    const Size sum = size(i) + size(j);
                    if (sum > limit) {
                        --j;
                        continue;
                    }
                    if (sum - outSize > bestGain) {
                        bestGain = sum - outSize;
                        out1 = o1, out2 = o2, in1 = i, in2 = j;
                    }
                    ++i;
                }
                work += 8;
            };
            tryOut(-1, -1);
            for (int o1 = 0; o1 < nb && bestGain < room; ++o1) {
                tryOut(o1, -1);
                for (int o2 = o1 + 1; o2 < nb && bestGain < room; ++o2)
                    tryOut(o1, o2);
            }
            if (bestGain <= 0 && !swapEven)
                break;
            touch(b);
            std::vector<int> out;
            for (int o : { out2, out1 }) // out2 > out1: erase the later one first
                if (o >= 0) {
                    out.push_back(bin[o]);
                    bin.erase(bin.begin() + o);
                }
            for (int i : { std::max(in1, in2), std::min(in1, in2) })
                if (i >= 0) {
                    bin.push_back(free_[i]);
                    free_.erase(free_.begin() + i);
                }
            for (int item : out)
                free_.insert(std::upper_bound(
                                 free_.begin(), free_.end(), item, [&](int x, int y) { return sizes_[x] < sizes_[y]; }),
                    item);
            setLoad(b, loads_[b] + bestGain);
        }
        return work;
    }

    // The free items, largest first, into the bin they fill best, or a new
    // bin; returns how many bins it opened.
    size_t repack()
    {
        std::sort(free_.begin(), free_.end(), [&](int a, int b) { return sizes_[a] > sizes_[b]; });
        size_t opened = 0;
        for (int item : free_) {
            const Size w = sizes_[item];
            size_t best = bins_.size();
            Size bestRoom = capacity_ + 1;
            for (size_t b = 0; b < bins_.size(); ++b) {
                const Size room = capacity_ - loads_[b];
                if (!bins_[b].empty() && room >= w && room < bestRoom) {
                    best = b;
                    bestRoom = room;
                    if (room == w)
                        break;
                }
            }
            if (best == bins_.size()) {
                bins_.emplace_back();
                loads_.push_back(0);
                ++opened;
            } else {
                touch(best);
            }
            bins_[best].push_back(item);
            setLoad(best, loads_[best] + w);
        }
        free_.clear();
        return opened;
    }

    const std::vector<Size>& sizes_;
    Size capacity_;
    Packing bins_;
    std::vector<Size> loads_;
    std::vector<int> free_;
    long target_;
    std::mt19937 rng_;
    std::vector<std::pair<size_t, std::vector<int>>> log_;
    std::vector<size_t> sample_;
    size_t logLimit_ = 0;
    Clock::time_point deadline_ = Clock::time_point::max();
};

// Exhaustive search for small instances: items largest first, each into
// an open bin (one bin of each distinct room) or a new one, pruned by the
// wasted-space bound. Finds a packing with fewer bins than `best` or proves
// there is none.
class BranchAndBound {
public:
    BranchAndBound(const std::vector<Size>& sizes, Size capacity, long nodeBudget, Clock::time_point deadline)
        : sizes_(sizes)
        , capacity_(capacity)
        , order_(decreasingOrder(sizes))
        , nodeBudget_(nodeBudget)
        , deadline_(deadline)
    {
        const size_t n = order_.size();
        remaining_.assign(n + 1, 0);
        for (size_t i = n; i-- > 0;)
            remaining_[i] = remaining_[i + 1] + sizes_[order_[i]];
        smallest_ = n ? sizes_[order_.back()] : 0;
        placedIn_.assign(n, -1);
    }

    // True when the search ran to its end: then `found` says whether a
    // better packing exists, and when it does it is in `packing`.
    bool run(long best, long lowerBound, bool& found, Packing& packing)
    {
        best_ = best;
        lowerBound_ = lowerBound;
        found_ = false;
        dfs(0);
        found = found_;
        if (found_)
            packing = bestPacking_;
        return !aborted_;
    }

private:
    void dfs(size_t i)
    {
        if (aborted_ || best_ <= lowerBound_)
            return;
        if (++nodes_ > nodeBudget_ || ((nodes_ & 1023) == 0 && Clock::now() >= deadline_)) {
            aborted_ = true;
            return;
        }
        const long open = static_cast<long>(rooms_.size());
        if (i == order_.size()) {
            best_ = open;
            found_ = true;
            bestPacking_.assign(rooms_.size(), {});
            for (size_t k = 0; k < order_.size(); ++k)
                bestPacking_[placedIn_[k]].push_back(order_[k]);
            return;
        }
        // Room that no remaining item can use is waste.
        Size usable = 0;
        for (Size r : rooms_)
            if (r >= smallest_)
                usable += r;
        const Size overflow = remaining_[i] - usable;
        if (open + (overflow > 0 ? ceilDiv(overflow, capacity_) : 0) >= best_)
            return;

        const Size w = sizes_[order_[i]];
        // An exact fit dominates every other choice.
        for (size_t b = 0; b < rooms_.size(); ++b)
            if (rooms_[b] == w) {
                place(i, b, w);
                dfs(i + 1);
                unplace(i, b, w);
                return;
            }
        std::vector<Size> tried;
        for (size_t b = 0; b < rooms_.size(); ++b) {
            if (rooms_[b] < w || std::find(tried.begin(), tried.end(), rooms_[b]) != tried.end())
                continue;
            tried.push_back(rooms_[b]);
            place(i, b, w);
            dfs(i + 1);
            unplace(i, b, w);
            if (aborted_ || best_ <= lowerBound_)
                return;
        }
        if (open + 1 < best_) {
            rooms_.push_back(capacity_);
            place(i, rooms_.size() - 1, w);
            dfs(i + 1);
            rooms_.pop_back();
        }
    }

    void place(size_t i, size_t b, Size w)
    {
        rooms_[b] -= w;
        placedIn_[i] = static_cast<int>(b);
    }
    void unplace(size_t i, size_t b, Size w)
    {
        rooms_[b] += w;
        placedIn_[i] = -1;
    }

    const std::vector<Size>& sizes_;
    Size capacity_;
    std::vector<int> order_;
    std::vector<Size> remaining_; // sum of the sizes from position i on
    Size smallest_ = 0;
    long nodeBudget_;
    Clock::time_point deadline_;
    std::vector<Size> rooms_;
    std::vector<int> placedIn_;
    long best_ = 0, lowerBound_ = 0, nodes_ = 0;
    bool found_ = false, aborted_ = false;
    Packing bestPacking_;
};

} // namespace

Size binLoad(const std::vector<int>& bin, const std::vector<Size>& sizes)
{
    Size load = 0;
    for (int i : bin)
        load += sizes[i];
    return load;
}

long lowerBoundL1(const std::vector<Size>& sizes, Size capacity)
{
    checkSizes(sizes, capacity);
    return ceilDiv(std::accumulate(sizes.begin(), sizes.end(), Size { 0 }), capacity);
}

long lowerBoundL2(const std::vector<Size>& sizes, Size capacity)
{
    const long l1 = lowerBoundL1(sizes, capacity);
    std::vector<Size> w = sizes;
    std::sort(w.begin(), w.end(), std::greater<>());
    std::vector<Size> prefix(w.size() + 1, 0);
    for (size_t i = 0; i < w.size(); ++i)
        prefix[i + 1] = prefix[i] + w[i];
    // The first position whose size is at most x.
    auto firstAtMost = [&](Size x) {
        return static_cast<size_t>(std::partition_point(w.begin(), w.end(), [&](Size v) { return v > x; }) - w.begin());
    };
    const size_t half = firstAtMost(capacity / 2); // sizes from here on are <= C/2
    long best = l1;
    Size last = -1;
    for (size_t k = w.size() + 1; k-- > half;) {
        // Thresholds: 0 and each distinct size <= C/2.
        const Size a = k == w.size() ? 0 : w[k];
        if (a == last)
            continue;
        last = a;
        const size_t big = firstAtMost(capacity - a); // [0, big): above C - a
        const size_t mid = std::max(big, half); // [big, mid): in (C/2, C - a]
        const size_t end
            = static_cast<size_t>(std::partition_point(w.begin(), w.end(), [&](Size v) { return v >= a; }) - w.begin());
        const Size midFree = static_cast<Size>(mid - big) * capacity - (prefix[mid] - prefix[big]);
        const Size need = (prefix[end] - prefix[mid]) - midFree;
        const long bound = static_cast<long>(mid) + (need > 0 ? ceilDiv(need, capacity) : 0);
        best = std::max(best, bound);
    }
    return best;
}

Packing firstFitDecreasing(const std::vector<Size>& sizes, Size capacity)
{
    checkSizes(sizes, capacity);
    Packing bins;
    std::vector<Size> rooms;
    for (int item : decreasingOrder(sizes)) {
        size_t b = 0;
        while (b < rooms.size() && rooms[b] < sizes[item])
            ++b;
        if (b == rooms.size()) {
            bins.emplace_back();
            rooms.push_back(capacity);
        }
        bins[b].push_back(item);
        rooms[b] -= sizes[item];
    }
    return bins;
}

Packing bestFitDecreasing(const std::vector<Size>& sizes, Size capacity)
{
    checkSizes(sizes, capacity);
    Packing bins;
    std::multimap<Size, size_t> byRoom;
    for (int item : decreasingOrder(sizes)) {
        auto it = byRoom.lower_bound(sizes[item]);
        size_t b;
        Size room;
        if (it == byRoom.end()) {
            b = bins.size();
            bins.emplace_back();
            room = capacity;
        } else {
            b = it->second;
            room = it->first;
            byRoom.erase(it);
        }
        bins[b].push_back(item);
        byRoom.emplace(room - sizes[item], b);
    }
    return bins;
}

PackResult packBins(const std::vector<Size>& sizes, Size capacity, const PackLimits& limits)
{
    PackResult result;
    result.lowerBound = lowerBoundL2(sizes, capacity);
    if (sizes.empty()) {
        result.optimal = true;
        return result;
    }
    const long target = result.lowerBound;
    Packing best = bestFitDecreasing(sizes, capacity);
    if (static_cast<long>(best.size()) > target) {
        Packing mbs = MinimumBinSlack(sizes, capacity, 2000).run(limits.deadline);
        if (!mbs.empty() && mbs.size() < best.size())
            best = std::move(mbs);
    }
    if (static_cast<long>(best.size()) > target) {
        ValueCorrection svc(sizes, capacity);
        // Worth it when lengths repeat: patterns then serve many bars.
        if (svc.types() <= limits.valueCorrectionMaxTypes && sizes.size() >= 4 * svc.types()) {
            Packing corrected = svc.run(limits.valueCorrectionPasses, target, limits.deadline);
            if (!corrected.empty() && corrected.size() < best.size())
                best = std::move(corrected);
        }
    }
    // Small instances: the exhaustive search, which also proves an optimum
    // above the bound.
    bool proven = false;
    if (static_cast<long>(best.size()) > target && static_cast<int>(sizes.size()) <= limits.exactMaxItems) {
        BranchAndBound search(sizes, capacity, limits.exactNodeBudget, limits.deadline);
        bool found = false;
        Packing better;
        proven = search.run(static_cast<long>(best.size()), target, found, better);
        if (found)
            best = std::move(better);
    }
    if (!proven && static_cast<long>(best.size()) > target) {
        const long budget = std::min(limits.improveBudget,
            std::max(limits.improveBudgetFloor, limits.improveBudgetPerItem * static_cast<long>(sizes.size())));
        best = LocalSearch(sizes, capacity, std::move(best), target).run(budget, limits.deadline);
    }
    result.optimal = proven;
    if (static_cast<long>(best.size()) == target)
        result.optimal = true;
    normalise(best, sizes);
    result.bins = std::move(best);
    return result;
}

} // namespace kovanor::cutlist
