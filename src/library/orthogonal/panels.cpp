#include "panels.hpp"

namespace orven::orth {

bool qr_panels(int, int, double*, int, double*) { return false; }
bool apply_q_panels(bool, bool, int, int, const double*, int, const double*, int, double*, int) {
    return false;
}
bool form_q_panels(bool, int, int, int, double*, int, const double*) { return false; }
bool scaled_qr_panels(int, int, double*, int, double*, double, double, double) { return false; }

}  // namespace orven::orth
