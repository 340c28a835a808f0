% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04atf (varargin)
% F04ATF  Accurate solution of a real system A*x = b by iterative refinement.
%
% Call
%   [C, IFAIL] = f04atf (a, ia, b, iaa, n, ifail)
%   [C, IFAIL] = orvenf ('f04atf', a, ia, b, iaa, n, ifail)
%
% Arguments
%   a       real IA-by-k matrix, k >= N: the matrix A in its first N rows
%           and columns.
%   ia      integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   b       real vector of at least N elements: the right-hand side.
%   iaa     integer, leading dimension of the factors kept by the routine,
%           at least max(1, N).
%   n       integer, size: the order of A, at least 0 (0 does nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   C       real max(N,1)-by-1: the solution x.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   A is approximately singular (as in f04arf); C is not
%               computed.
%   IFAIL = 2   A is too ill-conditioned: the refinement stopped halving
%               its correction before the correction fell to about eps
%               relative size.  C holds the last iterate.
%   IFAIL = 3   N < 0, IA < max(1, N) or IAA < max(1, N); a record names
%               the argument.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04ATF (IFAIL = k)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, fewer than N columns in a or
%   elements in b) always ends the call with an error that names it.
%
% Method
%   Crout factorization with scaled pivoting of a copy of A (as f04arf),
%   then iterative refinement from x = 0: each step solves for a
%   correction with the factors, adds it, and forms the new residual
%   b - A*x with every row summed in double-length arithmetic (about twice
%   the working precision, built from ordinary double operations) and
%   rounded once.  The solution is accepted when the last correction is at
%   most eps times the largest element of x; so where cond(A)*eps is well
%   below 1 the result is correct to working precision, even where A\b is
%   not.  A solution or correction that is not finite is never accepted
%   (code 2).
%
%   Data of any size: when the largest element of a, or of b, lies outside
%   2^-500 to 2^500 (about 3e-151 to 3e150), where the squared row norms of
%   the pivoting would overflow or underflow, the factorization and the
%   refinement work on a and b each scaled by the power of two that brings
%   it into [1/2, 1) (the residuals formed from the scaled elements, in
%   double length as always), and x is multiplied by the ratio of the two
%   powers.  Inside that range the routine computes exactly as it always
%   has.  Subnormal data are solved this way too; a solution beyond the
%   range of the numbers comes back infinite.
%
% See also orvenf, f04arf, f04asf, mldivide.
  [varargout{1:nargout}] = orvenf ('f04atf', varargin{:});
end

%!demo
%! ## An ill-conditioned integer system with an exactly formed right-hand
%! ## side: the refined solution is exact, mldivide's is not.
%! a = flipud (pascal (12));  x = (1:12)';  b = a * x;
%! [c, ifail] = f04atf (a, 12, b, 12, 12, 1)
%! error_f04atf = norm (c - x, Inf) / norm (x, Inf)
%! error_mldivide = norm (a \ b - x, Inf) / norm (x, Inf)

%!test
%! ## Main path: the solution correct to working precision on an integer
%! ## system; the same as orvenf itself.
%! a = flipud (pascal (10));  x = mod ((1:10)' * 7, 19) - 9;  b = a * x;
%! [c, ifail] = f04atf (a, 10, b, 10, 10, 0);
%! assert (ifail, 0);
%! assert (size (c), [10 1]);
%! assert (norm (c - x, Inf) <= 2 * eps * norm (x, Inf));
%! [c2, ifail2] = orvenf ("f04atf", a, 10, b, 10, 10, 0);
%! assert (isequal (c, c2) && ifail2 == 0);

%!test
%! ## Failure: too ill-conditioned for the refinement to converge; with
%! ## IFAIL = 1 on entry the call returns quietly with the code.
%! [c, ifail] = f04atf (hilb (13), 13, ones (13, 1), 13, 13, 1);
%! assert (ifail, 2);

%!error <Hard failure in ORVEN Library routine F04ATF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[c, ifail] = f04atf ([1 2; 2 4], 2, [1; 1], 2, 2, 0);");
