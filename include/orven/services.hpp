// SPDX-License-Identifier: BSD-3-Clause
// Library services: error exits under the IFAIL convention, machine
// constants, message units and the formatting of message records.
//
// Every line the library writes goes through one hook, the line sink, which
// the host module sets at load; without a host the lines go to standard
// output.  A hard failure ends the current call by throwing HardFailure:
// the host layer decides what that means (the MATLAB module turns it into
// the error of the statement, a C++ program may catch it).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orven {

// ---------------------------------------------------------------- output

// Receives one message line for a unit.  A negative unit means "silent";
// the sink itself decides (the module's sink drops such lines).
using LineSink = void (*)(int unit, std::string_view line);

// Installs the sink; nullptr restores the default (standard output).
void set_line_sink(LineSink sink);

// Writes one line to the unit through the current sink.
void write_line(int unit, std::string_view line);

// ---------------------------------------------------------------- records

// Fortran-style I-format: v right-justified in width columns; a value that
// does not fit is shown as width asterisks.
std::string fmt_int(long long v, int width);

// Text blank-padded (or cut) to exactly len characters.
std::string fixed(std::string_view text, std::size_t len);

// ---------------------------------------------------------------- failures

// Thrown by P01ABZ: the library's one point of exit for a hard failure.
class HardFailure : public std::runtime_error {
public:
    HardFailure(std::string routine, std::string variable, int code);
    const std::string& routine() const { return routine_; }
    const std::string& variable() const { return variable_; }
    int code() const { return code_; }

private:
    std::string routine_;
    std::string variable_;
    int code_;
};

// Error exit of a user-callable routine.  Writes the NREC records of REC
// and the summary lines as the failure mode of IFAIL asks, ends the call on
// a hard failure, and returns IERROR otherwise.
int P01ABF(int IFAIL, int IERROR, std::string_view SRNAME, int NREC, const std::string* REC);

// As P01ABF, with the name of the error variable (for example "INFO") in the
// summary line; a blank name leaves it out.
int P01ACF(int IFAIL, int IERROR, std::string_view SRNAME, std::string_view VARBNM, int NREC,
           const std::string* REC);

// ---------------------------------------------------------------- constants

double X02AJF();        // relative machine precision
double X02AMF();        // safe range: smallest positive real with a finite reciprocal
double X02AKF();        // smallest positive normalised real
int X02BHF();           // base of the arithmetic
int X02BJF();           // digits of the base in the significand
bool X02DAF(double X);  // whether underflows flush to zero: never here

// Message units: MODE 0 reads the unit into NOUT, MODE 1 sets it from NOUT,
// any other mode does nothing.  Both start as 6 when the library loads.
void X04AAF(int MODE, int& NOUT);  // error-message unit
void X04ABF(int MODE, int& NADV);  // advisory-message unit

// ---------------------------------------------------------------- random numbers

// The next pseudo-random number, uniform in (0, 1 - X02AJF]; X is ignored.
// One sequence for the life of the library: x(i) = x0 * 13**(13 i) mod
// 2**60, divided by 2**60.
double G05CAF(double X);

}  // namespace orven
