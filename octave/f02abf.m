% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02abf (varargin)
% F02ABF  All eigenvalues and eigenvectors of a real symmetric matrix.
%
% Call
%   [EVAL, V, IFAIL] = f02abf (a, ia, iv, n, ifail)
%   [EVAL, V, IFAIL] = orvenf ('f02abf', a, ia, iv, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the symmetric matrix.  Only its lower
%           triangle (i >= j) is read; the strict upper triangle may hold
%           anything.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   iv      integer, leading dimension of the result V: its number of
%           rows, at least N.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVAL    real N-by-1: the eigenvalues in ascending order.
%   V       real IV-by-N: column j holds the eigenvector of EVAL(j) in its
%           first N rows; the vectors are orthonormal to working accuracy,
%           with no sign convention.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the QL iteration used up its budget of 30*N iterations
%               (shared by all eigenvalues) before every eigenvalue had
%               converged, for example because a holds a NaN.  The
%               eigenpairs found so far are in the first entries of EVAL
%               and columns of V, unsorted; the rest is undefined.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02ABF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an iv below N) always ends the
%   call with an error that names it.
%
% Method
%   Householder reduction of the lower triangle to symmetric tridiagonal
%   form with the orthogonal transformation accumulated, then the shifted
%   QL iteration applying its rotations to that transformation, and a
%   final sort of the eigenvalues with their vectors.  The caller's a is
%   not changed.
%
%   Data of any size: when the largest element of the lower triangle of a
%   lies outside 2^-969 to 2^969 (about 2e-292 to 5e291), the matrix is
%   worked on multiplied by the power of two that brings it into [1/2, 1)
%   and the eigenvalues are multiplied back exactly (the reduction takes
%   elements below the smallest normal number for zero, so subnormal data
%   would otherwise lose every digit); the eigenvectors do not scale.
%   Inside that range the routine computes exactly as it always has.
%
% See also orvenf, f02aaf, eig.
  [varargout{1:nargout}] = orvenf ('f02abf', varargin{:});
end

%!demo
%! ## Eigenpairs of the 5-by-5 Hilbert matrix, checked against eig.
%! h = hilb (5);
%! [ev, v, ifail] = f02abf (h, 5, 5, 5, 1)
%! residual = norm (h * v - v * diag (ev))
%! difference_from_eig = max (abs (ev - eig (h)))

%!test
%! ## Main path: eigenvalues as eig finds them, orthonormal vectors with a
%! ## small residual, rows of V beyond N when IV > N; the same as orvenf.
%! randn ("state", 3);
%! r = randn (7);  s = r + r';
%! [ev, v, ifail] = f02abf (s, 7, 9, 7, 0);
%! assert (ifail, 0);
%! assert (size (ev), [7 1]);  assert (size (v), [9 7]);
%! assert (ev, eig (s), 1e-12 * norm (s));
%! x = v(1:7, :);
%! assert (norm (s * x - x * diag (ev)) < 1e-12 * norm (s));
%! assert (norm (x' * x - eye (7)) < 1e-13);
%! [ev2, v2, ifail2] = orvenf ("f02abf", s, 7, 9, 7, 0);
%! assert (isequal (ev, ev2) && isequal (v, v2) && ifail2 == 0);

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [ev, v, ifail] = f02abf ([1 0 0; NaN 2 0; 0 1 3], 3, 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02ABF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[ev, v, ifail] = f02abf ([1 0 0; NaN 2 0; 0 1 3], 3, 3, 3, 0);");
