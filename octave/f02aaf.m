% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02aaf (varargin)
% F02AAF  All eigenvalues of a real symmetric matrix.
%
% Call
%   [EVAL, IFAIL] = f02aaf (a, ia, n, ifail)
%   [EVAL, IFAIL] = orvenf ('f02aaf', a, ia, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the symmetric matrix.  Only its lower
%           triangle (i >= j) is read; the strict upper triangle may hold
%           anything.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVAL    real N-by-1: the eigenvalues in ascending order.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the QL iteration used up its budget of 30*N iterations
%               (shared by all eigenvalues) before every eigenvalue had
%               converged, for example because a holds a NaN.  The first
%               eigenvalues found are at the top of EVAL, the rest is
%               undefined.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AAF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Householder reduction of the lower triangle to symmetric tridiagonal
%   form, each step scaled by its largest element to avoid overflow, then
%   the shifted QL iteration; each eigenvalue is inserted into the sorted
%   list as it converges.  The caller's a is not changed.
%
%   Data of any size: when the largest element of the lower triangle of a
%   lies outside 2^-969 to 2^969 (about 2e-292 to 5e291), the matrix is
%   worked on multiplied by the power of two that brings it into [1/2, 1)
%   and the eigenvalues are multiplied back exactly (the reduction takes
%   elements below the smallest normal number for zero, so subnormal data
%   would otherwise lose every digit).  Inside that range the routine
%   computes exactly as it always has.
%
% See also orvenf, f02abf, eig.
  [varargout{1:nargout}] = orvenf ('f02aaf', varargin{:});
end

%!demo
%! ## Eigenvalues of a small symmetric matrix, ascending, and Octave's eig.
%! a = [4 1 -2 2; 1 2 0 1; -2 0 3 -2; 2 1 -2 -1];
%! [ev, ifail] = f02aaf (a, 4, 4, 1)
%! difference_from_eig = max (abs (ev - eig (a)))

%!test
%! ## Main path: ascending eigenvalues of the lower triangle, as eig finds
%! ## them; the upper triangle is never read; the same as orvenf itself.
%! randn ("state", 7);
%! r = randn (6);  s = r + r';
%! a = tril (s) + triu (NaN (6), 1);
%! [ev, ifail] = f02aaf (a, 6, 6, 0);
%! assert (ifail, 0);
%! assert (size (ev), [6 1]);
%! assert (issorted (ev));
%! assert (ev, eig (s), 1e-12 * norm (s));
%! [ev2, ifail2] = orvenf ("f02aaf", a, 6, 6, 0);
%! assert (isequal (ev, ev2) && ifail2 == 0);
%! ## A larger leading dimension: rows N+1 to IA are ignored.
%! [ev3, ifail] = f02aaf ([s; ones(2, 6)], 8, 6, 0);
%! assert (isequal (ev3, ev2) && ifail == 0);

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [ev, ifail] = f02aaf ([1 0 0; NaN 2 0; 0 1 3], 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AAF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[ev, ifail] = f02aaf ([1 0 0; NaN 2 0; 0 1 3], 3, 3, 0);");
