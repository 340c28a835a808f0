% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04asf (varargin)
% F04ASF  Accurate solution of a positive-definite system A*x = b.
%
% Call
%   [A, C, IFAIL] = f04asf (a, ia, b, n, ifail)
%   [A, C, IFAIL] = orvenf ('f04asf', a, ia, b, n, ifail)
%
% Arguments
%   a       real IA-by-k matrix, k >= N: the symmetric positive-definite
%           matrix A in its first N rows and columns, given by its upper
%           triangle (i <= j).  The strict lower triangle is not read.
%   ia      integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   b       real vector of at least N elements: the right-hand side.
%   n       integer, size: the order of A, at least 0 (0 does nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       real IA-by-k: the upper triangle and the diagonal of a
%           unchanged; below the diagonal the Cholesky factor L of
%           A = L*L' (its diagonal is kept inside the routine).
%   C       real max(N,1)-by-1: the solution x.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   A is not positive definite.  The diagonal of A holds the
%               matrix again; C is not computed.
%   IFAIL = 2   A is too ill-conditioned: iterative refinement fails to
%               improve the solution.  C holds the last iterate.
%   IFAIL = 3   N < 0, or IA < max(1, N); a record names the argument.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04ASF (IFAIL = k)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, fewer than N columns in a or
%   elements in b) always ends the call with an error that names it.
%
% Method
%   Cholesky factorization A = L*L' of the upper triangle mirrored into
%   the lower one, then iterative refinement as in f04atf: each residual
%   b - A*x is summed in double length from the upper triangle and
%   rounded once, so where cond(A)*eps is well below 1 the solution is
%   correct to working precision.
%
%   Data of any size: the routine takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of a and b by a power of two.
%
% See also orvenf, f04atf, f07fdf, chol, mldivide.
  [varargout{1:nargout}] = orvenf ('f04asf', varargin{:});
end

%!demo
%! ## A positive-definite integer system with an exactly formed right-hand
%! ## side; L is returned below the diagonal.
%! a = invhilb (8);  x = (1:8)';  b = a * x;
%! [f, c, ifail] = f04asf (a, 8, b, 8, 1);
%! error_f04asf = norm (c - x, Inf) / norm (x, Inf)
%! error_mldivide = norm (a \ b - x, Inf) / norm (x, Inf)

%!test
%! ## Main path: only the upper triangle is read and it comes back intact,
%! ## with the factor of chol below it; the same as orvenf itself.
%! a = [4 2 -2; NaN 10 2; NaN NaN 6];
%! [f, c, ifail] = f04asf (a, 3, [4; 14; 6], 3, 0);
%! assert (ifail, 0);
%! assert (c, [1; 1; 1], 2 * eps);
%! assert (triu (f), triu (a));
%! s = triu (a) + triu (a, 1)';
%! assert (tril (f, -1), tril (chol (s)', -1), 1e-14);
%! [f2, c2, ifail2] = orvenf ("f04asf", a, 3, [4; 14; 6], 3, 0);
%! assert (isequal (f, f2) && isequal (c, c2) && ifail2 == 0);

%!test
%! ## Failure: not positive definite; with IFAIL = 1 on entry the call
%! ## returns quietly with the code, the diagonal restored.
%! [f, c, ifail] = f04asf ([1 2; 2 1], 2, [1; 1], 2, 1);
%! assert (ifail, 1);
%! assert (diag (f), [1; 1]);

%!error <Hard failure in ORVEN Library routine F04ASF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[f, c, ifail] = f04asf ([1 2; 2 1], 2, [1; 1], 2, 0);");
