% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04adf (varargin)
% F04ADF  Solution of a complex system of linear equations A*X = B.
%
% Call
%   [A, C, IFAIL] = f04adf (a, ia, b, ib, ic, m, n, ifail)
%   [A, C, IFAIL] = orvenf ('f04adf', a, ia, b, ib, ic, m, n, ifail)
%
% Arguments
%   a       complex (or real) IA-by-k matrix, k >= N: the matrix A in its
%           first N rows and columns.  Rows beyond N and columns beyond N
%           are returned unchanged.  A real matrix is taken as complex with
%           zero imaginary parts.
%   ia      integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   b       complex (or real) IB-by-k matrix, k >= M: the M right-hand
%           sides in its first N rows and M columns.
%   ib      integer, leading dimension: the number of rows of b, at least
%           max(1, N).
%   ic      integer, leading dimension of the result C, at least max(1, N).
%   m       integer, size: the number of right-hand sides, at least 0 (0
%           still factorizes A).
%   n       integer, size: the order of A, at least 0 (0 does nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       complex IA-by-k: the Crout factors P*A = L*U, L (with its
%           diagonal) on and below the diagonal, U (unit diagonal) above.
%   C       complex IC-by-max(M,1): the solutions X in the first N rows;
%           the other rows (and the column returned for M = 0) are zero.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   A is approximately singular: a row of A is zero, or at
%               some step every candidate pivot is exactly zero.  C holds a
%               copy of B; A is partly factorized.
%   IFAIL = 2   N < 0, M < 0, IA < max(1, N), IB < max(1, N) or
%               IC < max(1, N); a record names the first of them.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04ADF (IFAIL = k)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, fewer than N columns in a or M
%   in b) always ends the call with an error that names it.
%
% Method
%   Crout factorization with row interchanges, the pivot of each column
%   chosen as the element of largest modulus relative to the 2-norm of its
%   original row; then forward and back substitution for every right-hand
%   side.  Unlike the real f04arf there is no relative threshold: only an
%   exactly zero column of candidates is reported.  No refinement.  The
%   caller's arrays are not changed.
%
%   Data of any size: when the largest real or imaginary part of a, or of b,
%   lies outside 2^-500 to 2^500 (about 3e-151 to 3e150), where the squared
%   row norms of the pivoting would overflow or underflow, each is scaled by
%   the power of two that brings it into [1/2, 1); the factors are
%   multiplied back and the solutions by the ratio of the two powers.
%   Inside that range the routine computes exactly as it always has.
%   Subnormal data are solved this way too; a solution beyond the range of
%   the numbers comes back infinite.
%
% See also orvenf, f04arf, mldivide.
  [varargout{1:nargout}] = orvenf ('f04adf', varargin{:});
end

%!demo
%! ## A small complex system with two right-hand sides, and mldivide.
%! a = [2+1i 1 0; 1i 3 1-1i; 0 1 4i];
%! b = [1 1i; 2 0; 3i 1];
%! [f, x, ifail] = f04adf (a, 3, b, 3, 3, 2, 3, 1)
%! difference_from_mldivide = max (abs (x(:) - reshape (a \ b, [], 1)))

%!test
%! ## Main path: the solutions of mldivide up to rounding, the Crout factors
%! ## with L*U = P*A; the same as orvenf itself.
%! randn ("state", 12);
%! a = randn (6) + 1i * randn (6);  b = randn (6, 3) + 1i * randn (6, 3);
%! [f, x, ifail] = f04adf (a, 6, b, 6, 6, 3, 6, 0);
%! assert (ifail, 0);
%! assert (size (x), [6 3]);
%! assert (x, a \ b, 1e-12 * norm (a \ b));
%! l = tril (f);  u = triu (f, 1) + eye (6);
%! assert (sort (abs (l * u)(:)), sort (abs (a)(:)), 1e-12 * norm (a));
%! [f2, x2, ifail2] = orvenf ("f04adf", a, 6, b, 6, 6, 3, 6, 0);
%! assert (isequal (f, f2) && isequal (x, x2) && ifail2 == 0);

%!test
%! ## Failure: an exactly singular matrix; with IFAIL = 1 on entry the call
%! ## returns quietly with the code, and C holds B.
%! [f, x, ifail] = f04adf ([1 2; 1 2], 2, [1i; 2], 2, 2, 1, 2, 1);
%! assert (ifail, 1);
%! assert (x, [1i; 2]);

%!error <Hard failure in ORVEN Library routine F04ADF \(IFAIL = 2\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen): here M < 0.
%! evalc ("[f, x, ifail] = f04adf (1i * eye (2), 2, [1; 1], 2, 2, -1, 2, 0);");
