// Undoing the balancing on the rows of a matrix.
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01AUF: applies the inverse of the balancing recorded by F01ATF in SCALE
// (with its KLOW, KHIGH) to the rows of the N by M matrix V (leading
// dimension IV >= N, guaranteed by the caller): rows KLOW..KHIGH are
// multiplied by their scale factors, then the exchanges are undone in the
// opposite order to the one in which they were made (i = KLOW-1 down to 1,
// then i = KHIGH+1 up to N).  No failures.
void F01AUF(int N, int KLOW, int KHIGH, int M, const double* SCALE, double* V, int IV) {
    Mat v(V, IV);
    for (long i = KLOW; i <= KHIGH; ++i) {
        const double s = SCALE[i - 1];
        for (long j = 1; j <= M; ++j) v(i, j) *= s;
    }
    auto exchange = [&](long i) {
        const double s = SCALE[i - 1];
        // An index outside 1..N is not a record of F01ATF: ignored.
        if (!(s >= 1.0 && s <= N)) return;
        const long k = static_cast<long>(s);
        if (k == i) return;
        for (long j = 1; j <= M; ++j) {
            const double t = v(i, j);
            v(i, j) = v(k, j);
            v(k, j) = t;
        }
    };
    for (long i = KLOW - 1; i >= 1; --i) exchange(i);
    for (long i = KHIGH + 1; i <= N; ++i) exchange(i);
}

}  // namespace orven
