// SPDX-License-Identifier: BSD-3-Clause
// Error exits under the IFAIL convention.
//
// IFAIL on entry selects the failure mode.  With u the units digit (sign of
// IFAIL) and t the tens digit: messages are written for IFAIL = -1, 0, -13
// and for positive IFAIL with t /= 0; a failure with messages is soft when
// |u| = 1 and hard otherwise.  IFAIL = -13 writes only the caller's records.
#include "orven/services.hpp"
#include "orven/detail/services.hpp"

#include <cstdlib>

namespace orven {
namespace {

struct Pending {
    std::string routine;
    std::string variable;
    int code = 0;
};
Pending g_pending;

bool noisy(int ifail) {
    if (ifail == -1 || ifail == 0 || ifail == -13) return true;
    return ifail > 0 && (ifail / 10) % 10 != 0;
}

std::string trimmed(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// Steps shared by P01ABF and P01ACF once the summary line is composed.
int finish(int ifail, int ierror, std::string_view srname, std::string_view varbnm, int nrec,
           const std::string* rec, const std::string& summary) {
    if (!noisy(ifail)) return ierror;
    int nerr = 0;
    X04AAF(0, nerr);
    for (int i = 0; i < nrec; ++i) write_line(nerr, rec[i]);
    if (ifail == -13) return ierror;
    write_line(nerr, summary);
    if (std::abs(ifail % 10) != 1) {
        write_line(nerr, " ** ORVEN hard failure - execution terminated");
        g_pending = {std::string(srname), std::string(varbnm), ierror};
        P01ABZ();
    }
    write_line(nerr, " ** ORVEN soft failure - control returned");
    return ierror;
}

const char* const kExit = " ** ABNORMAL EXIT from ORVEN Library routine ";

}  // namespace

HardFailure::HardFailure(std::string routine, std::string variable, int code)
    : std::runtime_error("Hard failure in ORVEN Library routine " + routine + " (" +
                         (variable.empty() ? std::string("error code") : variable) + " = " +
                         std::to_string(code) + "); the call was ended"),
      routine_(std::move(routine)),
      variable_(std::move(variable)),
      code_(code) {}

int P01ABF(int IFAIL, int IERROR, std::string_view SRNAME, int NREC, const std::string* REC) {
    if (IERROR == 0) return 0;
    std::string summary = fixed(std::string(kExit) + std::string(SRNAME) + ": IFAIL =" + fmt_int(IERROR, 6),
                                72);
    return finish(IFAIL, IERROR, SRNAME, "IFAIL", NREC, REC, summary);
}

int P01ACF(int IFAIL, int IERROR, std::string_view SRNAME, std::string_view VARBNM, int NREC,
           const std::string* REC) {
    if (IERROR == 0) return 0;
    std::string var = trimmed(VARBNM);
    std::string text = std::string(kExit) + std::string(SRNAME);
    if (!var.empty()) text += ": " + var + " =" + fmt_int(IERROR, 6);
    return finish(IFAIL, IERROR, SRNAME, var, NREC, REC, fixed(text, 72));
}

namespace {

// Quiet rule of the invalid-argument reports: silent only for IFAIL = 1.
bool report_quiet(int ifail) { return ifail % 10 == 1 && (ifail / 10) % 10 == 0; }

std::string parameter_record(std::string_view name, std::string_view srname) {
    return fixed(" *****  Parameter  " + std::string(name) + "  is invalid in routine  " +
                     std::string(srname) + "  ***** ",
                 65);
}

}  // namespace

void P01ABY(int IVALUE, std::string_view NAME, int IFAIL, int& NERR, std::string_view SRNAME) {
    ++NERR;
    if (report_quiet(IFAIL)) return;
    int nout = 0;
    X04AAF(0, nout);
    write_line(nout, " ");
    write_line(nout, parameter_record(NAME, SRNAME));
    write_line(nout, fixed("        Value supplied is " + fmt_int(IVALUE, 6), 65));
}

void P01ABW(std::string_view CVALUE, std::string_view NAME, int IFAIL, int& NERR, std::string_view SRNAME) {
    ++NERR;
    if (report_quiet(IFAIL)) return;
    int nout = 0;
    X04AAF(0, nout);
    write_line(nout, " ");
    write_line(nout, parameter_record(NAME, SRNAME));
    write_line(nout, fixed("        Value supplied is", 65));
    write_line(nout, fixed("        " + std::string(CVALUE), 65));
}

void P01ABZ() {
    Pending p = g_pending;
    g_pending = {};
    throw HardFailure(p.routine, p.variable, p.code);
}

}  // namespace orven
