// SPDX-License-Identifier: BSD-3-Clause
// In-process fuzzing of every gateway of the name table on the test host.
//
//   fuzz_gateways [--calls N | --per-routine N] [--seed S] [--routine NAME]
//                 [--timeout SECONDS]
//       N calls in all (split evenly over the routines) or per routine, each
//       built from its own seed; prints, per routine, the calls made, how
//       many returned their results and how many of the valid ones did.
//       One call in eight also gets an integer size at an extreme of the
//       4-byte range (-2^31, 2^31 - 1, -1, 0, just past the range) or a
//       function called back that returns fewer results than it is asked.
//       Exits 1 after any finding: a call that ends neither with its results
//       nor with an error message, an internal error, a changed argument, a
//       valid call refused.  A crash or a sanitizer report prints the
//       reproducing command first; a call that runs longer than the timeout
//       (10 s of processor time) counts as a hang and ends the run the same
//       way.
//   fuzz_gateways --routine NAME --call I [--seed S]
//       replays one call: the call as Octave code, what it was and how it
//       ended, with the lines the library wrote.
//   fuzz_gateways --octave N [--seed S]
//       writes an Octave script of N calls per routine, each inside
//       try/catch (for running the real module under valgrind).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/time.h>
#include <unistd.h>

#include "call_builder.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ORVENF_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVENF_FUZZ_SANITIZED 1
#endif
#ifdef ORVENF_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

using namespace orvenf;
using namespace orvenf::fuzz;

namespace {

// The command that reproduces the call now running, for the handlers.
char g_current[1 << 16];

void say_current(const char* what) {
    const char* lead = "\n*** ";
    (void)!write(2, lead, std::strlen(lead));
    (void)!write(2, what, std::strlen(what));
    const char* mid = " during the call reproduced by:\n    ";
    (void)!write(2, mid, std::strlen(mid));
    (void)!write(2, g_current, std::strlen(g_current));
    (void)!write(2, "\n", 1);
}

extern "C" void on_alarm(int) {
    say_current("HANG: time limit exceeded");
    _exit(3);
}

extern "C" void on_crash(int sig) {
    say_current("CRASH");
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

#ifdef ORVENF_FUZZ_SANITIZED
extern "C" void on_sanitizer_death() { say_current("SANITIZER REPORT"); }
// A report ends the run through abort(), whose handler names the call.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
#endif

// The watchdog counts the processor time of this process, so a machine
// busy with other work does not turn a slow call into a hang.
void watchdog(unsigned seconds) {
    itimerval t{};
    t.it_value.tv_sec = seconds;
    setitimer(ITIMER_VIRTUAL, &t, nullptr);
}

void install_handlers() {
    std::signal(SIGVTALRM, on_alarm);
#ifdef ORVENF_FUZZ_SANITIZED
    __sanitizer_set_death_callback(on_sanitizer_death);
    std::signal(SIGABRT, on_crash);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_crash);
#endif
}

struct Options {
    std::uint64_t seed = 1;
    long long calls = 0, per_routine = 1000, call = -1, octave = 0;
    unsigned timeout = 10;
    std::string routine;
};

// Values at the ends of the 4-byte range and just past them, -1 and 0.
constexpr double kExtremes[] = {-2147483648.0, 2147483648.0, -2147483647.0, 2147483647.0, -2147483649.0,
                                -1.0,          0.0};

// The functions called back that return fewer results than they are asked
// for: fuzz_dot_returns_J and fuzz_image_returns_J return the first J
// results of fuzz_dot and fuzz_image (J = 0, 1; both are asked for two).
constexpr const char* kShortRoles[] = {"dot", "image"};
constexpr int kShortCounts = 2;

std::string short_function(const char* role, int returned) {
    return std::string("fuzz_") + role + "_returns_" + std::to_string(returned);
}

void define_short_callbacks(TestHost& h) {
    for (const char* role : kShortRoles)
        for (int j = 0; j < kShortCounts; ++j)
            h.define(short_function(role, j), [&h, role, j](int nlhs, Array* plhs, int nrhs, Array* prhs) {
                h.call_matlab(nlhs, plhs, nrhs, prhs, std::string("fuzz_") + role);
                for (int i = j; i < nlhs; ++i) plhs[i] = nullptr;
            });
}

// The same in Octave: a function with varargout may return fewer values
// than it is asked for, and Octave then passes on only those.
const char* octave_short_callbacks() {
    return R"(function varargout = fuzz_dot_returns_0 (varargin)
end
function varargout = fuzz_dot_returns_1 (flag, n, z, w)
  varargout = {z' * w};
end
function varargout = fuzz_image_returns_0 (varargin)
end
function varargout = fuzz_image_returns_1 (flag, n, z)
  varargout = {flag};
end
)";
}

// One call in eight, beyond the builder's perturbations (from a stream of
// choices of its own, so the builder's calls stay as they were): an integer
// size at an extreme of the 4-byte range, or a function called back that
// returns fewer results than the routine asks for.
void add_extreme(const Routine& r, Call& c, std::uint64_t seed) {
    SeededChoices ch(seed);
    if (!ch.chance(8)) return;
    std::vector<int> sizes, functions;
    for (int k = 0; k < static_cast<int>(c.args.size()); ++k) {
        const Value& v = c.args[k];
        if (r.roles[k] == Role::Size && v.type == Value::Numeric && v.re.size() == 1 && !v.complex)
            sizes.push_back(k);
        if (r.roles[k] == Role::Function && (r.names[k] == "dot" || r.names[k] == "image"))
            functions.push_back(k);
    }
    if (!functions.empty() && (sizes.empty() || ch.chance(2))) {
        const int k = functions[ch.below(functions.size())];
        Value& v = c.args[k];
        v.type = ch.chance(2) ? Value::Handle : Value::String;
        v.text = short_function(r.names[k] == "dot" ? "dot" : "image",
                                static_cast<int>(ch.below(kShortCounts)));
        v.m = 1;
        v.n = static_cast<std::int64_t>(v.text.size());
        c.perturbation = "short-results";
    } else if (!sizes.empty()) {
        c.args[sizes[ch.below(sizes.size())]].re[0] = ch.pick(kExtremes);
        c.perturbation = "extreme-size";
    } else {
        return;
    }
    c.valid = false;
}

Call make_call(const Routine& r, std::uint64_t seed, std::uint64_t index, Fill* data = nullptr) {
    SeededChoices ch(call_seed(seed, r.name, index));
    Builder b(r, ch);
    Call c = b.build();
    add_extreme(r, c, call_seed(seed ^ 0x65787472656d65ULL, r.name, index));
    if (data) *data = b.data();
    return c;
}

int replay(const Routine& r, const Options& o) {
    Fill data;
    Call c = make_call(r, o.seed, static_cast<std::uint64_t>(o.call), &data);
    std::snprintf(g_current, sizeof g_current, "%s", octave_call(c).c_str());
    std::printf("%s\n", g_current);
    std::fflush(stdout);
    TestHost h;
    define_short_callbacks(h);
    watchdog(o.timeout);
    const Outcome out = run_settled(h, c);
    watchdog(0);
    std::printf("%s\n%% perturbation: %s; data: %s; %s\n", octave_call(c).c_str(), c.perturbation,
                data_name(data),
                c.valid ? "valid" : "not asserted valid");  // as settled
    for (const std::string& l : h.stdout_lines) std::printf("stdout: %s\n", l.c_str());
    for (const std::string& l : h.window) std::printf("window: %s\n", l.c_str());
    std::printf("%s: %s\n",
                out.finding     ? "FINDING"
                : out.completed ? "completed"
                                : "error",
                out.what.c_str());
    return out.finding ? 1 : 0;
}

int write_octave(const std::vector<const Routine*>& list, const Options& o) {
    std::printf("%% %lld calls per routine of orvenf, seed %llu, each in try/catch.\n", o.octave,
                static_cast<unsigned long long>(o.seed));
    std::printf("n_results = 0; n_errors = 0;\n%s%s", octave_callbacks(), octave_short_callbacks());
    // The entry point itself: no name, a name that is not a string, an unknown name.
    for (const char* s :
         {"orvenf()", "orvenf(1)", "orvenf('nosuch', 1)", "orvenf({1}, 2)", "x = orvenf(zeros(0,0))",
          "orvenf('f02aa')", "orvenf(['f0';'2a'])", "orvenf(reshape('f02aaf', 1, 3, 2))"})
        std::printf("try, %s; n_results = n_results + 1; catch, n_errors = n_errors + 1; end\n", s);
    for (const Routine* r : list)
        for (long long i = 0; i < o.octave; ++i) {
            Call c = make_call(*r, o.seed, static_cast<std::uint64_t>(i));
            TestHost h;  // settles the sizes only a content check knows
            define_short_callbacks(h);
            run_settled(h, c);
            std::printf("try, %s n_results = n_results + 1; catch, n_errors = n_errors + 1; end\n",
                        octave_call(c).c_str());
        }
    std::printf(
        "printf('hostile calls: %%d ended with results, %%d with an error\\n', n_results, n_errors);\n");
    return 0;
}

struct Tally {
    long long calls = 0, completed = 0, valid = 0, valid_completed = 0, findings = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&]() {
            if (!v) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            ++i;
            return std::strtoull(v, nullptr, 10);
        };
        if (a == "--seed")
            o.seed = number();
        else if (a == "--calls")
            o.calls = static_cast<long long>(number());
        else if (a == "--per-routine")
            o.per_routine = static_cast<long long>(number());
        else if (a == "--call")
            o.call = static_cast<long long>(number());
        else if (a == "--octave")
            o.octave = static_cast<long long>(number());
        else if (a == "--timeout")
            o.timeout = static_cast<unsigned>(number());
        else if (a == "--routine" && v)
            o.routine = argv[++i];
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    std::vector<const Routine*> list;
    for (const Routine& r : routines())
        if (o.routine.empty() || r.name == o.routine) list.push_back(&r);
    if (list.empty()) {
        std::fprintf(stderr, "no routine with a gateway matches '%s'\n", o.routine.c_str());
        return 2;
    }
    if (o.octave > 0) return write_octave(list, o);
    install_handlers();
    if (o.call >= 0) return replay(*list.front(), o);

    const long long per = o.calls > 0 ? (o.calls + static_cast<long long>(list.size()) - 1) /
                                            static_cast<long long>(list.size())
                                      : o.per_routine;
    std::printf("%-8s %10s %10s %10s %10s %8s\n", "routine", "calls", "results", "valid", "valid ok",
                "seconds");
    Tally total;
    for (const Routine* r : list) {
        Tally t;
        const std::clock_t start = std::clock();
        std::unique_ptr<TestHost> h;
        for (long long i = 0; i < per; ++i) {
            if (i % 256 == 0) {
                h = std::make_unique<TestHost>();  // the host keeps every array it made
                define_short_callbacks(*h);
            }
            Call c = make_call(*r, o.seed, static_cast<std::uint64_t>(i));
            std::snprintf(g_current, sizeof g_current, "%s --seed %llu --routine %s --call %lld", argv[0],
                          static_cast<unsigned long long>(o.seed), r->name.c_str(), i);
            watchdog(o.timeout);
            const Outcome out = run_settled(*h, c);
            watchdog(0);
            ++t.calls;
            t.completed += out.completed;
            t.valid += c.valid;
            t.valid_completed += c.valid && out.completed;
            if (out.finding) {
                if (++t.findings <= 5) {
                    std::string code = octave_call(c);
                    if (code.size() > 2000)
                        code = "(" + std::to_string(code.size()) + " characters: replay the call to see it)";
                    std::printf("FINDING %s call %lld (%s): %s\n    reproduce: %s\n    octave: %s\n",
                                r->name.c_str(), i, c.perturbation, out.what.c_str(), g_current,
                                code.c_str());
                }
            }
        }
        const double secs = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        std::printf("%-8s %10lld %10lld %10lld %10lld %8.1f%s\n", r->name.c_str(), t.calls, t.completed,
                    t.valid, t.valid_completed, secs, t.findings ? "  FINDINGS" : "");
        std::fflush(stdout);
        total.calls += t.calls;
        total.completed += t.completed;
        total.valid += t.valid;
        total.valid_completed += t.valid_completed;
        total.findings += t.findings;
    }
    std::printf("%-8s %10lld %10lld %10lld %10lld   seed %llu, %zu routines, %lld findings\n", "total",
                total.calls, total.completed, total.valid, total.valid_completed,
                static_cast<unsigned long long>(o.seed), list.size(), total.findings);
    return total.findings ? 1 : 0;
}
