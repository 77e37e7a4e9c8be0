/*
 * Turns the results of a simulation run into text: a milestone table, a table of what diamonds
 * buy, CSV rows and an SVG chart of the income. The methods read the samples and milestones held
 * by the simulation and build their result piece by piece as one string; Write then puts such a
 * string into a file. Milestones carry no income of their own, so table and chart look it up in
 * the samples through IncomeAt, which needs the samples in order of time. Most lines pass through
 * Printf, whose buffer limits the length of a single piece.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "BalanceSim.h"
#include "core/ConfigManager.h"
#include "core/StoreConfig.h"

namespace balance {

namespace {

// A piece holds at most 255 characters and is cut beyond that. snprintf returns the full length it
// wanted, or a negative number on failure, so the clamp keeps the size inside the buffer and turns
// a failure into an empty string.
std::string Printf(const char* format, auto... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

// Three significant digits, with an exponent for large amounts: 12345 becomes 1.23e+04.
std::string Money(double value) { return value == 0 ? std::string("0") : Printf("%.3g", value); }

std::string Describe(const Milestone& m) {
    switch (m.kind) {
        case Milestone::Kind::FirstGold: return "first gold produced";
        case Milestone::Kind::Workshop:
            // Ten workshops per factory, so workshop 10 belongs to factory 1 and workshop 11 to
            // factory 2.
            return Printf("workshop %2d unlocked (factory %d)", m.id, (m.id - 1) / 10 + 1);
        case Milestone::Kind::Factory: return Printf("factory %d opened", m.id);
        case Milestone::Kind::Reset: return Printf("factory %d reset (reset #%d)", m.id, m.count);
    }
    return {};
}

// The income of the last sample at or before `seconds`.
double IncomeAt(const std::vector<Sample>& samples, double seconds) {
    // Stays 0 when no sample is early enough. The loop stops at the first later sample, so the
    // list must be in ascending order. The small tolerance lets a sample of the same moment count
    // despite rounding.
    double income = 0;
    for (const Sample& s : samples) {
        if (s.seconds > seconds + 1e-9) break;
        income = s.income;
    }
    return income;
}

// A step for about `wanted` ticks over `span` hours, from a list of readable ones.
double HourStep(double span, int wanted) {
    // In hours and in rising order, from one minute to two weeks; the first step that needs no
    // more than the wanted ticks wins. For 24 h and 12 ticks, a step of 1 gives 24 and is too
    // fine, while 2 gives exactly 12.
    static constexpr double kSteps[] = {1.0 / 60, 5.0 / 60, 0.25, 0.5, 1, 2, 3, 4, 6, 12, 24, 48, 72, 168, 336};
    for (double step : kSteps)
        if (span / step <= wanted) return step;
    // Reached with 12 ticks only above 4032 h (12 * 336).
    return 720;
}

std::string HourLabel(double hours) {
    // 0.25 becomes "15m", while 0 goes on to the next line and reads "0h". Whole hours tolerate
    // rounding from repeated adding; other values keep two digits, such as "1.5h".
    if (hours < 1 && hours > 0) return Printf("%.0fm", hours * 60);
    if (std::fabs(hours - std::round(hours)) < 1e-9) return Printf("%.0fh", hours);
    return Printf("%.2gh", hours);
}

// Quotes are left as they are, so the result fits between tags but not inside an attribute value.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string BalanceReport::Clock(double seconds) {
    // Rounds to whole seconds and treats negative times as 0. For example 93785 s is one day plus
    // 7385 s, which gives "1d 2:03:05"; without a full day the first part is left out.
    const long total = std::lround(std::max(0.0, seconds));
    const long days = total / 86400;
    const long h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
    if (days > 0) return Printf("%ldd %ld:%02ld:%02ld", days, h, m, s);
    return Printf("%ld:%02ld:%02ld", h, m, s);
}

std::string BalanceReport::MilestoneTable() const {
    const BalanceOptions& o = sim_.Options();
    const bool sessions = o.sessionMinutes > 0;
    // A sorted copy, as the order of the simulation's list is not relied on here. The stable sort
    // keeps milestones of the same moment in the order they were recorded.
    std::vector<Milestone> sorted = sim_.Milestones();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Milestone& a, const Milestone& b) { return a.seconds < b.seconds; });

    std::string out = Printf("gildworks-balance: %.4g h, seed %u, ads %s, frames of %.3g s", o.hours, o.seed,
                             o.ads ? "on" : "off", static_cast<double>(o.frameSeconds));
    if (sessions) out += Printf(", %.0f min sessions, %.0f min away", o.sessionMinutes, o.awayMinutes);
    out += Printf("\n\n%-40s %12s", "milestone", "time");
    // The played time differs from the wall clock only when there are breaks, so the extra column
    // appears in heading and rows just for runs with sessions. Both places must use the same
    // condition to stay aligned.
    if (sessions) out += Printf(" %12s", "played");
    out += Printf(" %12s\n", "income/s");
    for (const Milestone& m : sorted) {
        out += Printf("%-40s %12s", Describe(m).c_str(), Clock(m.seconds).c_str());
        if (sessions) out += Printf(" %12s", Clock(m.played).c_str());
        out += Printf(" %12s\n", Money(IncomeAt(sim_.Samples(), m.seconds)).c_str());
    }

    const GreedyPlayer::Counters& c = sim_.PlayerCounters();
    // A run without samples gets an empty one, since back() needs at least one element.
    const Sample last = sim_.Samples().empty() ? Sample{} : sim_.Samples().back();
    out += Printf("\nafter %s (played %s): gold %s, income %s/s, diamonds %d\n", Clock(sim_.Seconds()).c_str(),
                  Clock(sim_.Played()).c_str(), Money(last.gold).c_str(), Money(last.income).c_str(), last.diamonds);
    out += Printf("player: %ld level-ups, %ld unlocks, %ld factory unlocks, %ld research, %ld epic research, "
                  "%ld stage-ups, %ld resets, %ld store packs\n",
                  c.levelUps, c.unlocks, c.factoryUnlocks, c.research, c.epicResearch, c.stageUps, c.resets,
                  c.storePacks);
    out += Printf("rewards: %ld ads, %ld gifts opened, %ld flying bonuses, %ld tasks, %ld achievements; "
                  "gifts and flying coins %s gold, offline %s gold\n",
                  c.adsWatched, c.giftsOpened, c.flyingTaken, c.tasksClaimed, c.achievementsClaimed,
                  Money(c.giftGold).c_str(), Money(c.offlineGold).c_str());
    // Looks for the first sample at or above each mark, so gold spent afterwards does not matter.
    // The time is that of the sample, and so only as exact as the sample spacing.
    for (const double mark : {1e100, 1e200, 1e250, 1e300}) {
        const Sample* first = nullptr;
        for (const Sample& smp : sim_.Samples())
            if (smp.gold >= mark) {
                first = &smp;
                break;
            }
        out += Printf("gold reaches %.0e: %s\n", mark, first ? Clock(first->seconds).c_str() : "not in this run");
    }
    if (sim_.ModelErrorCount() > 0) {
        out += Printf("model errors: %ld, first:\n", sim_.ModelErrorCount());
        // Joined directly instead of through Printf, so a long message is not cut.
        for (const std::string& e : sim_.ModelErrors()) out += "  " + e + "\n";
    }
    return out;
}

std::string BalanceReport::DiamondTable() const {
    std::string out = Printf("%-44s %8s %10s %10s\n", "diamond purchase", "diamonds", "minutes", "min/diamond");
    const auto* store = ConfigManager::GetConfig<StoreConfig>();
    const General* g = ConfigManager::Instance().general();
    // Without the general table the factor is 1, which makes a speed-up worth no extra minutes.
    const double boost = g ? g->speedUpRatio : 1.0;
    if (store)
        for (const StoreConfigInfo& pack : store->tableList) {
            const bool speed = pack.StoreType == StoreType::TimeSpeedUp;
            // Both kinds of pack are measured in minutes of normal production. A speed-up adds
            // only what goes beyond the normal rate: with a factor of 3, 3600 s are worth (3 - 1)
            // * 60 = 120 minutes. A gold pack of 3600 s is worth 60.
            const double minutes = (speed ? boost - 1.0 : 1.0) * pack.Value / 60.0;
            const std::string what = speed ? Printf("store %d: speed-up x%.0f for %d min (while played)", pack.ID,
                                                    boost, pack.Value / 60)
                                           : Printf("store %d: %d min of production in gold", pack.ID, pack.Value / 60);
            // A pack with no price shows 0 per diamond, which avoids dividing by zero.
            out += Printf("%-44s %8d %10.1f %10.2f\n", what.c_str(), pack.Prize, minutes,
                          pack.Prize > 0 ? minutes / pack.Prize : 0.0);
        }
    const GreedyPlayer::DiamondUses& u = sim_.DiamondUses();
    auto line = [&](const char* what, const GreedyPlayer::DiamondUse& use) {
        // Uses without any diamonds spent show a dash instead of a ratio. The text of the inner
        // Printf is a temporary that lives until the outer call is done, so its pointer stays
        // valid there.
        out += Printf("%-44s %8ld %10.1f %10s\n", what, use.diamonds, use.minutes,
                      use.diamonds > 0 ? Printf("%.2f", use.minutes / static_cast<double>(use.diamonds)).c_str()
                                       : "-");
    };
    out += "in this run:\n";
    line("  Cheap Research levels (gold not paid)", u.cheapResearch);
    line("  Long Boost levels (longer flying speed-ups)", u.longBoost);
    line("  Rich Flights levels (larger flying coins)", u.richFlights);
    line("  gold packs", u.goldPacks);
    line("  speed-up packs", u.speedPacks);
    return out;
}

std::string BalanceReport::Csv() const {
    std::string out = "seconds,gold,income,diamonds\n";
    for (const Sample& s : sim_.Samples())
        out += Printf("%.1f,%.6g,%.6g,%d\n", s.seconds, s.gold, s.income, s.diamonds);
    return out;
}

std::string BalanceReport::Svg() const {
    constexpr double kWidth = 1000, kHeight = 560;
    // The margins leave a plot of 896 by 420. The top one is the largest because it holds the
    // title, the legend and three rows of event labels.
    constexpr double kLeft = 80, kRight = 24, kTop = 84, kBottom = 56;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const auto& samples = sim_.Samples();
    // At least one second, so that the time axis never divides by zero.
    const double hours = std::max(sim_.Seconds(), 1.0) / 3600.0;

    double lo = INFINITY, hi = -INFINITY;
    for (const Sample& s : samples) {
        // Zero or negative income has no logarithm and cannot be placed on the scale. Written this
        // way round, the test also drops a NaN.
        if (!(s.income > 0)) continue;
        lo = std::min(lo, std::log10(s.income));
        hi = std::max(hi, std::log10(s.income));
    }
    // Without any positive income the scale falls back to one decade, from 1 to 10.
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    lo = std::floor(lo);
    // The scale covers whole decades and at least one of them: if the income is 100 throughout, it
    // runs from 2 to 3. This keeps the height mapping from dividing by zero.
    hi = std::max(std::ceil(hi), lo + 1);
    auto x = [&](double seconds) { return kLeft + plotW * (seconds / 3600.0) / hours; };
    // Turned over because SVG counts downwards: the lowest decade lies at the bottom edge, the
    // highest at kTop. Only positive income may be passed in.
    auto y = [&](double income) { return kTop + plotH * (1.0 - (std::log10(income) - lo) / (hi - lo)); };

    const BalanceOptions& o = sim_.Options();
    std::string out = Printf(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" )"
                             R"(viewBox="0 0 %.0f %.0f" font-family="sans-serif" font-size="12">)"
                             "\n",
                             kWidth, kHeight, kWidth, kHeight);
    out += R"(<rect width="100%" height="100%" fill="#ffffff"/>)"
           "\n";
    out += Printf(R"(<text x="%.0f" y="22" font-size="16" font-weight="bold">Gildworks balance: income per second )"
                  R"((log scale), seed %u, ads %s%s</text>)"
                  "\n",
                  kLeft, o.seed, o.ads ? "on" : "off",
                  o.sessionMinutes > 0
                      ? Printf(", %.0f min sessions, %.0f min away", o.sessionMinutes, o.awayMinutes).c_str()
                      : "");

    // Decades and hours.
    int decadeStep = 1;
    // Takes the smallest step that needs at most 12 intervals: 300 decades give 25, as 20 would
    // need 15. The range of a double is below 640 decades, so 100 fits at the latest.
    for (int step : {1, 2, 5, 10, 20, 25, 50, 100})
        if ((hi - lo) / step <= 12) {
            decadeStep = step;
            break;
        }
    // The first multiple of the step inside the scale: from 7 with a step of 5 it is 10, from -7
    // it is -5.
    const int firstDecade = static_cast<int>(std::ceil(lo / decadeStep)) * decadeStep;
    for (int d = firstDecade; d <= static_cast<int>(hi); d += decadeStep) {
        // The same mapping as y(), but straight from the exponent. Going through the income itself
        // would overflow for a top decade of 309.
        const double py = kTop + plotH * (1.0 - (d - lo) / (hi - lo));
        out += Printf(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#e4e4e4"/>)"
                      "\n",
                      kLeft, py, kLeft + plotW, py);
        out += Printf(R"(<text x="%.1f" y="%.1f" text-anchor="end" fill="#555">1e%d</text>)"
                      "\n",
                      kLeft - 6, py + 4, d);
    }
    const double step = HourStep(hours, 12);
    // The tolerance keeps the last mark when adding steps such as 1/60 has drifted slightly past
    // the end.
    for (double h = 0; h <= hours + 1e-9; h += step) {
        const double px = kLeft + plotW * h / hours;
        out += Printf(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#eeeeee"/>)"
                      "\n",
                      px, kTop, px, kTop + plotH);
        out += Printf(R"(<text x="%.1f" y="%.1f" text-anchor="middle" fill="#555">%s</text>)"
                      "\n",
                      px, kTop + plotH + 18, HourLabel(h).c_str());
    }
    out += Printf(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#888"/>)"
                  "\n",
                  kLeft, kTop, plotW, plotH);
    out += Printf(R"(<text x="%.1f" y="%.1f" text-anchor="middle" fill="#333">wall-clock time</text>)"
                  "\n",
                  kLeft + plotW / 2, kHeight - 12);
    out += Printf(R"svg(<text transform="translate(18 %.1f) rotate(-90)" text-anchor="middle" fill="#333">)svg"
                  "gold per second</text>"
                  "\n",
                  kTop + plotH / 2);

    // Factory openings and resets: labelled vertical lines, the labels on
    // three rows so that close ones stay readable.
    int labelRow = 0;
    for (const Milestone& m : sim_.Milestones()) {
        if (m.kind != Milestone::Kind::Factory && m.kind != Milestone::Kind::Reset) continue;
        // The opening of factory 1 gets no line in the chart; the milestone table does not leave
        // it out.
        if (m.kind == Milestone::Kind::Factory && m.id == 1) continue;
        const bool reset = m.kind == Milestone::Kind::Reset;
        const double px = x(m.seconds);
        out += Printf(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-dasharray="5 3"/>)"
                      "\n",
                      px, kTop, px, kTop + plotH, reset ? "#d03030" : "#2f6fd0");
        // Labels take the baselines 56, 66 and 76 in turn and then start again. Only drawn events
        // move the counter on, so skipped milestones leave no gap.
        const std::string label = reset ? Printf("reset F%d #%d", m.id, m.count) : Printf("factory %d", m.id);
        out += Printf(R"(<text x="%.1f" y="%.1f" fill="%s" text-anchor="middle">%s</text>)"
                      "\n",
                      px, kTop - 28.0 + 10.0 * (labelRow++ % 3), reset ? "#d03030" : "#2f6fd0",
                      Escape(label).c_str());
    }

    // The income curve.
    out += R"(<polyline fill="none" stroke="#1a8a3a" stroke-width="1.6" points=")";
    // Samples without income are left out, and the line then joins the neighbours directly.
    for (const Sample& s : samples)
        if (s.income > 0) out += Printf("%.1f,%.1f ", x(s.seconds), y(s.income));
    out += "\"/>\n";

    // Workshop unlocks: a dot on the curve and the workshop id.
    for (const Milestone& m : sim_.Milestones()) {
        if (m.kind != Milestone::Kind::Workshop) continue;
        // The income is that of the last sample up to the unlock, so the dot may lie slightly off
        // the curve between two samples. Without income yet it sits on the bottom edge of the
        // plot.
        const double income = IncomeAt(samples, m.seconds);
        const double py = income > 0 ? y(income) : kTop + plotH;
        const double px = x(m.seconds);
        out += Printf(R"(<circle cx="%.1f" cy="%.1f" r="2.6" fill="#e08a00"/>)"
                      "\n",
                      px, py);
        out += Printf(R"(<text x="%.1f" y="%.1f" font-size="9" fill="#a05a00" text-anchor="middle">%d</text>)"
                      "\n",
                      px, py - 5, m.id);
    }
    out += Printf(R"(<text x="%.1f" y="%.1f" font-size="11" fill="#555">dots: workshop unlocks (id); )"
                  R"(blue: factory opens; red: factory resets</text>)"
                  "\n",
                  kLeft, kTop - 46);
    out += "</svg>\n";
    return out;
}

bool BalanceReport::Write(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode keeps the line ends as they are on each platform, and an existing file is
    // replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    // One check for two cases: a file that did not open and a write that failed on the stream. The
    // error text is touched only then.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace balance
