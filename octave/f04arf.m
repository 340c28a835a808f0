% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04arf (varargin)
% F04ARF  Solution of a real system of linear equations A*x = b.
%
% Call
%   [A, C, IFAIL] = f04arf (a, ia, b, n, ifail)
%   [A, C, IFAIL] = orvenf ('f04arf', a, ia, b, n, ifail)
%
% Arguments
%   a       real IA-by-k matrix, k >= N: the matrix A in its first N rows
%           and columns.  Columns beyond N are returned unchanged.
%   ia      integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   b       real vector of at least N elements: the right-hand side.
%   n       integer, size: the order of A, at least 0 (0 does nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       real IA-by-k: the Crout factors P*A = L*U, L (with its
%           diagonal) on and below the diagonal, U (unit diagonal) above.
%   C       real max(N,1)-by-1: the solution x.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   A is approximately singular: a row of A is zero, or at
%               some step no candidate pivot reaches 8*eps relative to the
%               2-norm of its row.  C holds a copy of b.
%   IFAIL = 2   N < 0, or IA < max(1, N); a record names the argument.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04ARF (IFAIL = k)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, fewer than N columns in a or
%   elements in b) always ends the call with an error that names it.
%
% Method
%   Crout factorization with row interchanges, the pivot of each column
%   chosen as the largest element relative to the 2-norm of its original
%   row; then forward and back substitution.  No refinement: f04atf refines
%   the solution.  The caller's arrays are not changed.
%
%   Data of any size: when the largest element of a, or of b, lies outside
%   2^-500 to 2^500 (about 3e-151 to 3e150), where the squared row norms of
%   the pivoting would overflow or underflow, each is scaled by the power of
%   two that brings it into [1/2, 1); the factors are multiplied back and x
%   by the ratio of the two powers.  Inside that range the routine computes
%   exactly as it always has.  Subnormal data are solved this way too; a
%   solution beyond the range of the numbers comes back infinite.
%
% See also orvenf, f04atf, f04asf, mldivide.
  [varargout{1:nargout}] = orvenf ('f04arf', varargin{:});
end

%!demo
%! ## A small system and Octave's mldivide.
%! a = [33 16 72; -24 -10 -57; -8 -4 -17];
%! b = [-359; 281; 85];
%! [f, x, ifail] = f04arf (a, 3, b, 3, 1)
%! difference_from_mldivide = max (abs (x - a \ b))

%!test
%! ## Main path: the solution of mldivide up to rounding, the Crout factors
%! ## with L*U = P*A; the same as orvenf itself.
%! randn ("state", 11);
%! a = randn (7);  b = randn (7, 1);
%! [f, x, ifail] = f04arf (a, 7, b, 7, 0);
%! assert (ifail, 0);
%! assert (size (x), [7 1]);
%! assert (x, a \ b, 1e-12 * norm (a \ b));
%! l = tril (f);  u = triu (f, 1) + eye (7);
%! assert (sort (abs (l * u)(:)), sort (abs (a)(:)), 1e-12 * norm (a));
%! [f2, x2, ifail2] = orvenf ("f04arf", a, 7, b, 7, 0);
%! assert (isequal (f, f2) && isequal (x, x2) && ifail2 == 0);

%!test
%! ## Failure: a zero row; with IFAIL = 1 on entry the call returns quietly
%! ## with the code, and C holds b.
%! [f, x, ifail] = f04arf ([1 2; 0 0], 2, [3; 4], 2, 1);
%! assert (ifail, 1);
%! assert (x, [3; 4]);

%!error <Hard failure in ORVEN Library routine F04ARF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[f, x, ifail] = f04arf ([1 2; 2 4], 2, [1; 1], 2, 0);");
