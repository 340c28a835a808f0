% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04jgf (varargin)
% F04JGF  Least-squares solution of A*x = b with rank determination, M >= N.
%
% Call
%   [A, B, SVD, SIGMA, IRANK, WORK, IFAIL] = f04jgf (a, nra, b, tol, n, lwork, m, ifail)
%   [A, B, SVD, SIGMA, IRANK, WORK, IFAIL] = orvenf ('f04jgf', a, nra, b, tol, n, lwork, m, ifail)
%
% Arguments
%   a       real NRA-by-N matrix: the matrix A in its first M rows.
%   nra     integer, leading dimension: the number of rows of a, at least M.
%   b       real M-by-1 vector: the right-hand side b.
%   tol     real: singular values at most TOL times the largest are taken
%           as zero, and the SVD is used when TOL times the condition
%           estimate of R exceeds 1.  A TOL outside [eps, 1) means eps.
%   n       integer, size: the number of columns of A, at least 1.
%   lwork   integer, size: the length of WORK, at least 4*N.
%   m       integer, size: the number of rows of A, at least N.
%   ifail   integer, failure mode on entry: 1, -1, 0 (which stands for 1
%           here), or another value (see below).
%
% Results
%   A       real NRA-by-N: the QR factors of A, or, when SVD is true, P'
%           (the right singular vectors transposed) in its first N rows.
%   B       real M-by-1: the solution x in B(1:N); B(N+1:M) the part of
%           the transformed b outside the range of A.
%   SVD     logical: whether the singular value decomposition was used.
%   SIGMA   real: the standard error sqrt(r'*r/(M - IRANK)) of the residual
%           r = b - A*x, 0 when M = IRANK.
%   IRANK   integer: the rank used (N without the SVD).
%   WORK    real LWORK-by-1: with the SVD, the singular values in
%           WORK(1:N) and the number of sweeps in WORK(N+1); without it,
%           the reflector scalars in WORK(1:N) and the condition estimate
%           ||R||_F*||inv(R)||_F in WORK(N+1).
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   (returned without messages) R has a zero or too small
%               diagonal element for the back substitution.
%   IFAIL = 2   the SVD did not converge.
%   IFAIL = the value on entry (1 after 0): M < N, NRA < M, N < 1 or
%               LWORK < 4*N; no records.
%
% Failure modes (IFAIL on entry)
%   1, 0 soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   10   hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04JGF (IFAIL = k)".
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Householder QR of A with overflow-safe reflectors; when R is too
%   ill-conditioned for TOL, R is reduced to bidiagonal form by rotations
%   and its singular values found by the shifted QR iteration, and x is
%   the minimal-norm solution over the leading IRANK singular values.  The
%   caller's arrays are not changed.
%
%   Data of any size: when the largest element of a, or of b, lies outside
%   2^-500 to 2^500 (about 3e-151 to 3e150), each is scaled by the power of
%   two that brings it into [1/2, 1), and the results are multiplied back
%   exactly: x by the ratio of the two powers, R, the singular values, SIGMA
%   and B(N+1:M) by the inverse of their own.  The rank decisions are
%   relative and do not change.  Inside that range the routine computes
%   exactly as it always has.
%
% See also orvenf, f02wef, mldivide, pinv.
  [varargout{1:nargout}] = orvenf ('f04jgf', varargin{:});
end

%!demo
%! ## A rank-deficient problem: the minimal-norm solution, as from pinv.
%! a = [1 2 3; 2 4 6; 1 0 1; 0 1 1];  b = [1; 2; 3; 4];
%! [~, x, svd_used, sigma, irank, ~, ifail] = f04jgf (a, 4, b, 1e-10, 3, 12, 4, 1);
%! x = x(1:3), irank
%! pinv_solution = pinv (a) * b

%!test
%! ## Main path: a full-rank problem solved as by mldivide; the same as
%! ## orvenf itself.
%! randn ("state", 13);
%! a = randn (10, 4);  b = randn (10, 1);
%! [f, x, s, sigma, irank, work, ifail] = f04jgf (a, 10, b, 1e-12, 4, 16, 10, 1);
%! assert (ifail, 0);
%! assert (! s && irank == 4);
%! assert (x(1:4), a \ b, 1e-12 * norm (a \ b));
%! assert (sigma, norm (b - a * x(1:4)) / sqrt (6), 1e-12);
%! [f2, x2, s2, sigma2, irank2, work2, ifail2] = orvenf ("f04jgf", a, 10, b, 1e-12, 4, 16, 10, 1);
%! assert (isequal (x, x2) && isequal (work, work2) && ifail2 == 0);

%!test
%! ## Failure: LWORK < 4*N gives the IFAIL value on entry, quietly.
%! [f, x, s, sigma, irank, work, ifail] = f04jgf (ones (3, 2), 3, [1; 2; 3], 0, 2, 7, 3, 1);
%! assert (ifail, 1);
%! assert (x, [1; 2; 3]);

%!error <Hard failure in ORVEN Library routine F04JGF \(IFAIL = 10\)>
%! evalc ("[f, x, s, sigma, irank, work, ifail] = f04jgf (ones (3, 2), 3, [1; 2; 3], 0, 2, 7, 3, 10);");
