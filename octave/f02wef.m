% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02wef (varargin)
% F02WEF  Singular value decomposition of a real M-by-N matrix.
%
% Call
%   [A, Q, SV, PT, B, IFAIL] = f02wef (a, lda, ldb, ldq, ldpt, work, wantp, wantq, b, ncolb, m, n, ifail)
%   [A, Q, SV, PT, B, IFAIL] = orvenf ('f02wef', a, lda, ldb, ldq, ldpt, work, wantp, wantq, b, ncolb, m, n, ifail)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the matrix A in its first M rows
%           and N columns.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   ldb     integer, leading dimension: the number of rows of b, at least M
%           when NCOLB > 0.
%   ldq     integer: the size of Q; at least M when M < N and WANTQ.
%   ldpt    integer: the size of PT; at least N when M >= N, WANTQ and
%           WANTP.
%   work    real vector of at least LWORK elements (its values are not
%           used).  With k = min(M,N), w = k - 1 + max(k, r), where r is
%           4k-4 when WANTP and (WANTQ or NCOLB > 0), 2k-2 when only one of
%           them, 1 when neither:
%             M >= N, WANTQ, WANTP:  max(N + max(NCOLB, N-1), N^2 + w, N^2 + 2N)
%             M >= N, WANTQ only:    max(N^2, NCOLB) + max(N + w, 3N)
%             M >= N, not WANTQ:     max(N + NCOLB, w)
%             M < N, WANTP:          M^2 + max(w, 2M)
%             M < N, not WANTP:      w
%   wantp   logical: whether the right singular vectors P' are wanted.
%   wantq   logical: whether the left singular vectors Q are wanted.
%   b       real LDB-by-l matrix, l >= NCOLB: a matrix B to be replaced by
%           Q'*B (any 1-by-1 value when NCOLB = 0).
%   ncolb   integer, size: the number of columns of B, at least 0.
%   m       integer, size: the number of rows of A, at least 0.
%   n       integer, size: the number of columns of A, at least 0.  M = 0
%           or N = 0 does nothing.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       real LDA-by-k.  M >= N: the first N left singular vectors Q
%           when WANTQ; else, when WANTP, P' in its first N rows.  M < N:
%           the first M rows of P' when WANTP.  Otherwise destroyed.
%   Q       real LDQ-by-LDQ: when M < N and WANTQ, Q (M-by-M) in its
%           leading part.
%   SV      real min(M,N)-by-1: the singular values, descending, >= 0.
%   PT      real LDPT-by-LDPT: when M >= N, WANTQ and WANTP, P' (N-by-N).
%   B       real LDB-by-l: Q'*B in its first NCOLB columns (M >= N: rows
%           N+1..M hold the part of B outside the range of A).
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid (checked only when M and N are both
%               nonzero): M < 0, N < 0, LDA < M, NCOLB < 0, LDB < M with
%               NCOLB > 0, LDQ < M with M < N and WANTQ, LDPT < N with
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
%        "Hard failure in ORVEN Library routine F02WEF (IFAIL = k)".
%   A wrong argument (count, kind, shape, a logical that is not 0 or 1, a
%   or b with too few columns, work shorter than LWORK) always ends the
%   call with an error that names it.
%
% Method
%   QR (M >= N) or RQ (M < N) factorization, then the triangle is reduced
%   to bidiagonal form by plane rotations and its singular values found by
%   the shifted QR iteration; the rotations are accumulated into the
%   vectors wanted.  On return work(1:k-1) holds the remaining
%   superdiagonal and work(k) one more than the number of sweeps.  The
%   caller's arrays are not changed.
%
%   Data of any size: when the largest element of a, or of b, lies outside
%   2^-969 to 2^969 (about 2e-292 to 5e291), subnormal numbers among them,
%   each is worked on multiplied by the power of two that brings it into
%   [1/2, 1), and the singular values and Q'*B are multiplied back exactly;
%   the singular vectors do not scale.  Inside that range the routine
%   computes exactly as it always has.
%
% See also orvenf, f01qcf, f04jgf, svd.
  [varargout{1:nargout}] = orvenf ('f02wef', varargin{:});
end

%!demo
%! ## The singular values of a 5-by-3 matrix, and those of svd.
%! a = magic (5)(:, 1:3);
%! [~, ~, sv, ~, ~, ifail] = f02wef (a, 5, 1, 1, 1, zeros (10, 1), false, false, 0, 0, 5, 3, 0);
%! sv
%! octave_svd = svd (a)

%!test
%! ## Main path: A = Q*diag(SV)*P', the values of svd; the same as orvenf.
%! randn ("state", 9);
%! a = randn (8, 5);  b = randn (8, 2);
%! w = zeros (45, 1);
%! [q, ~, sv, pt, c, ifail] = f02wef (a, 8, 8, 1, 5, w, true, true, b, 2, 8, 5, 0);
%! assert (ifail, 0);
%! assert (sv, svd (a), 1e-13 * norm (a));
%! assert (q(:, 1:5) * diag (sv) * pt, a, 1e-13 * norm (a));
%! assert (c(1:5, :), q(:, 1:5)' * b, 1e-13 * norm (b));
%! [q2, ~, sv2, pt2, c2, ifail2] = orvenf ("f02wef", a, 8, 8, 1, 5, w, true, true, b, 2, 8, 5, 0);
%! assert (isequal (q, q2) && isequal (sv, sv2) && isequal (pt, pt2) && ifail2 == 0);

%!test
%! ## Failure: LDA < M; with IFAIL = 1 on entry the call returns quietly.
%! [~, ~, ~, ~, ~, ifail] = f02wef (ones (2, 3), 2, 1, 1, 1, 0, false, false, 0, 0, 3, 3, 1);
%! assert (ifail, -1);

%!error <Hard failure in ORVEN Library routine F02WEF \(IFAIL = -1\)>
%! evalc ("[~, ~, ~, ~, ~, ifail] = f02wef (ones (2, 3), 2, 1, 1, 1, 0, false, false, 0, 0, 3, 3, 0);");
