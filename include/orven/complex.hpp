// Complex arithmetic on numbers held as separate real and imaginary parts.
//
// The forms used avoid overflow and underflow that the plain formulas would
// cause in intermediate results.  None of the routines checks its arguments
// or reports errors.
#pragma once

namespace orven {

// Square root, principal branch (real part >= 0): YR + i YI = sqrt(XR + i XI).
void A02AAF(double XR, double XI, double& YR, double& YI);

// Modulus |XR + i XI|, without overflow while the modulus is representable.
double A02ABF(double XR, double XI);

// Quotient ZR + i ZI = (XR + i XI) / (YR + i YI) by Smith's method.  A zero
// divisor is not detected: the quotient is then not finite.
void A02ACF(double XR, double XI, double YR, double YI, double& ZR, double& ZI);

}  // namespace orven
