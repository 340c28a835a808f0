% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02xef (varargin)
% F02XEF  Singular value decomposition of a complex M-by-N matrix.
%
% Call
%   [A, Q, SV, PH, B, IFAIL] = f02xef (a, rwork, wantp, wantq, lda, ldb, b, ncolb, ldq, ldph, cwork, m, n, ifail)
%   [A, Q, SV, PH, B, IFAIL] = orvenf ('f02xef', a, rwork, wantp, wantq, lda, ldb, b, ncolb, ...
%                                      ldq, ldph, cwork, m, n, ifail)
%
% Arguments
%   a       complex (or real) LDA-by-k matrix, k >= N: the matrix A in its
%           first M rows and N columns; a real a has zero imaginary parts.
%   rwork   real vector of at least LRWORK elements (its values are not
%           used).  With k = min(M,N): LRWORK = k - 1 + max(k, r), where r
%           is 4k-4 when WANTP and (WANTQ or NCOLB > 0), 2k-2 when only one
%           of them, 1 when neither.
%   wantp   logical: whether the right singular vectors P^H are wanted.
%   wantq   logical: whether the left singular vectors Q are wanted.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   ldb     integer, leading dimension: the number of rows of b, at least M
%           when NCOLB > 0.
%   b       complex LDB-by-l matrix, l >= NCOLB: a matrix B to be replaced
%           by Q^H*B (any 1-by-1 value when NCOLB = 0).
%   ncolb   integer, size: the number of columns of B, at least 0.
%   ldq     integer: the size of Q; at least M when M < N and WANTQ.
%   ldph    integer: the size of PH; at least N when M >= N, WANTQ and
%           WANTP.
%   cwork   complex (or real) vector of at least LCWORK elements (its
%           values are not used):
%             M >= N, WANTQ, WANTP:  max(N + max(NCOLB, N-1), N^2 + 2N)
%             M >= N, WANTQ only:    max(N^2, NCOLB) + 3N
%             M >= N, not WANTQ:     N + NCOLB
%             M < N, WANTP:          M^2 + 2M
%             M < N, not WANTP:      M
%   m       integer, size: the number of rows of A, at least 0.
%   n       integer, size: the number of columns of A, at least 0.  M = 0
%           or N = 0 does nothing.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       complex LDA-by-k.  M >= N: the first N left singular vectors Q
%           when WANTQ; else, when WANTP, P^H in its first N rows.  M < N:
%           the first M rows of P^H when WANTP.  Otherwise destroyed.
%   Q       complex LDQ-by-LDQ: when M < N and WANTQ, Q (M-by-M) in its
%           leading part.
%   SV      real min(M,N)-by-1: the singular values, descending, >= 0.
%   PH      complex LDPH-by-LDPH: when M >= N, WANTQ and WANTP, P^H
%           (N-by-N).
%   B       complex LDB-by-l: Q^H*B in its first NCOLB columns (M >= N:
%           rows N+1..M hold the part of B outside the range of A).
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid (checked only when M and N are both
%               nonzero): M < 0, N < 0, LDA < M, NCOLB < 0, LDB < M with
%               NCOLB > 0, LDQ < M with M < N and WANTQ, LDPH < N with
%               M >= N, WANTQ and WANTP.  Each is reported with its value,
%               then the number of errors.
%   IFAIL = K   the QR iteration failed to converge after 50*min(M,N)
%               sweeps, K singular values not found; SV holds those found
%               (sorted from position K on).
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02XEF (IFAIL = k)".
%   A wrong argument (count, kind, shape, a logical that is not 0 or 1, a
%   or b with too few columns, rwork shorter than LRWORK or cwork shorter
%   than LCWORK) always ends the call with an error that names it.
%
% Method
%   QR (M >= N) or RQ (M < N) factorization by complex reflectors, then the
%   triangle is reduced by complex plane rotations to bidiagonal form, made
%   real by a sweep of phases, and its singular values are found by the
%   shifted QR iteration of the real case, whose rotations are accumulated
%   into the complex vectors wanted.  On return rwork(1:k-1) holds the
%   remaining superdiagonal and rwork(k) one more than the number of
%   sweeps.  The caller's arrays are not changed.
%
%   Data of any size: when the largest real or imaginary part of a, or of b,
%   lies outside 2^-969 to 2^969 (about 2e-292 to 5e291), subnormal numbers
%   among them, each is worked on multiplied by the power of two that brings
%   it into [1/2, 1), and the singular values and Q^H*B are multiplied back
%   exactly; the singular vectors do not scale.  Inside that range the
%   routine computes exactly as it always has.
%
% See also orvenf, f02wef, f01rcf, svd.
  [varargout{1:nargout}] = orvenf ('f02xef', varargin{:});
end

%!demo
%! ## The singular values of a 4-by-3 complex matrix, and those of svd.
%! a = magic (4)(:, 1:3) + 1i * hilb (4)(:, 1:3);
%! [~, ~, sv, ~, ~, ifail] = f02xef (a, zeros (5, 1), false, false, 4, 1, 0, 0, 1, 1, zeros (3, 1), 4, 3, 0);
%! sv
%! octave_svd = svd (a)

%!test
%! ## Main path: A = Q*diag(SV)*P^H, the values of svd; the same as orvenf.
%! randn ("state", 9);
%! a = complex (randn (8, 5), randn (8, 5));  b = complex (randn (8, 2), randn (8, 2));
%! rw = zeros (20, 1);  cw = zeros (35, 1);
%! [q, ~, sv, ph, c, ifail] = f02xef (a, rw, true, true, 8, 8, b, 2, 1, 5, cw, 8, 5, 0);
%! assert (ifail, 0);
%! assert (sv, svd (a), 1e-13 * norm (a));
%! assert (q(:, 1:5) * diag (sv) * ph, a, 1e-13 * norm (a));
%! assert (c(1:5, :), q(:, 1:5)' * b, 1e-13 * norm (b));
%! [q2, ~, sv2, ph2, c2, ifail2] = orvenf ("f02xef", a, rw, true, true, 8, 8, b, 2, 1, 5, cw, 8, 5, 0);
%! assert (isequal (q, q2) && isequal (sv, sv2) && isequal (ph, ph2) && ifail2 == 0);

%!test
%! ## Failure: LDA < M; with IFAIL = 1 on entry the call returns quietly.
%! [~, ~, ~, ~, ~, ifail] = f02xef (ones (2, 3), 0, false, false, 2, 1, 0, 0, 1, 1, 0, 3, 3, 1);
%! assert (ifail, -1);

%!error <Hard failure in ORVEN Library routine F02XEF \(IFAIL = -1\)>
%! evalc ("[~, ~, ~, ~, ~, ifail] = f02xef (ones (2, 3), 0, false, false, 2, 1, 0, 0, 1, 1, 0, 3, 3, 0);");
