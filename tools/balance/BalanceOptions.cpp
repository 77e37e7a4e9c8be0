/*
 * Turns the command line of the balance simulator into a BalanceOptions value, or into an error
 * text. Parse walks the arguments once, starting from the defaults; options that take a value
 * consume the following argument, and the first problem ends the walk. Rules that involve the
 * whole set of options are checked after the loop, because the order of arguments is free. The
 * number helpers accept a text only when all of it is a number.
 */
#include "BalanceOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace balance {

namespace {

// The whole text must be used up, so "12x" fails. The empty text needs its own test: strtod would
// stop where it began, which is also the end, and it would pass as 0. The finite check turns away
// "inf", "nan" and values too large, such as 1e999.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// from_chars takes no sign or leading space for an unsigned type and reports overflow, so "-1" and
// "4294967296" both fail.
bool ParseUnsigned(const std::string& text, uint32_t& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

// The ranges and defaults are written out by hand and must be kept in step with Parse and the
// struct.
const char* BalanceOptions::Usage() {
    return "usage: gildworks-balance --hours H [--seed N] [--csv FILE] [--svg FILE] [--assets DIR]\n"
           "                         [--frame S] [--sample S] [--no-ads] [--sessions MIN --away MIN] [--quiet]\n"
           "  --hours H       hours of wall-clock time to play (up to 2000)\n"
           "  --seed N        seed of the game's random source (default 1)\n"
           "  --csv FILE      write time, gold, income per second and diamonds\n"
           "  --svg FILE      write a chart of the income over time (log scale) with the milestones\n"
           "  --assets DIR    folder that holds Config/ (default: the source tree's assets)\n"
           "  --frame S       seconds of one model frame, 0.01 to 0.25 (default 0.1)\n"
           "  --sample S      seconds between two CSV rows (default 30)\n"
           "  --no-ads        the player never watches a rewarded ad\n"
           "  --sessions MIN  play MIN minutes at a time ...\n"
           "  --away MIN      ... and stay away MIN minutes in between (offline earnings on return)\n"
           "  --quiet         no progress line\n";
}

std::optional<BalanceOptions> BalanceOptions::Parse(const std::vector<std::string>& args, std::string& error,
                                                    bool& help) {
    BalanceOptions o;
    help = false;
    bool hoursGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop index on, so the value is not read as an option afterwards. The reference
        // to the option's own text stays valid, which lets the messages still name it. The next
        // argument is taken as it stands, even if it begins with a dash.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // Both limits are included. The output may already be written when the range check fails,
        // so callers read into a local number and copy it only on success.
        auto number = [&](double low, double high, double& out) {
            const std::string* v = value();
            if (!v) return false;
            if (!ParseNumber(*v, out) || out < low || out > high) {
                error = a + " needs a number from " + std::to_string(low) + " to " + std::to_string(high) + ", got '" +
                        *v + "'";
                return false;
            }
            return true;
        };
        double n = 0;
        if (a == "--help" || a == "-h") {
            // Ends at once with the error left untouched, so the caller tells help from a mistake
            // by this flag. Later arguments are not looked at.
            help = true;
            return std::nullopt;
        } else if (a == "--hours") {
            if (!number(0.001, 2000, n)) return std::nullopt;
            o.hours = n;
            hoursGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseUnsigned(*v, o.seed)) {
                error = "--seed needs a number from 0 to 4294967295, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--csv") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.csvFile = *v;
        } else if (a == "--svg") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.svgFile = *v;
        } else if (a == "--assets") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--frame") {
            if (!number(0.01, 0.25, n)) return std::nullopt;
            o.frameSeconds = static_cast<float>(n);
        } else if (a == "--sample") {
            if (!number(1, 86400, n)) return std::nullopt;
            o.sampleSeconds = n;
        } else if (a == "--no-ads") {
            o.ads = false;
        } else if (a == "--sessions") {
            // Starts at 1 because 0 stands for a single unbroken session.
            if (!number(1, 100000, n)) return std::nullopt;
            o.sessionMinutes = n;
        } else if (a == "--away") {
            if (!number(0, 100000, n)) return std::nullopt;
            o.awayMinutes = n;
        } else if (a == "--quiet") {
            o.progress = false;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // The field has a default of 24, so its value cannot show whether the option was given; hence
    // the separate flag.
    if (!hoursGiven) {
        error = "--hours is required";
        return std::nullopt;
    }
    // Zero counts as not given: "--sessions 30 --away 0" is refused, while "--away 0" alone equals
    // the default and passes.
    if ((o.sessionMinutes > 0) != (o.awayMinutes > 0)) {
        error = "--sessions and --away go together";
        return std::nullopt;
    }
    return o;
}

}  // namespace balance
