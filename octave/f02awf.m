% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02awf (varargin)
% F02AWF  All eigenvalues of a complex Hermitian matrix.
%
% Call
%   [EVAL, IFAIL] = f02awf (ar, iar, ai, iai, n, ifail)
%   [EVAL, IFAIL] = orvenf ('f02awf', ar, iar, ai, iai, n, ifail)
%
% Arguments
%   ar      real IAR-by-N matrix: the real parts of the Hermitian matrix.
%           Only its lower triangle (i >= j) is read.
%   iar     integer, leading dimension: the number of rows of ar, at least
%           N.  Rows N+1 to IAR of ar are ignored.
%   ai      real IAI-by-N matrix: the imaginary parts.  Only its strict
%           lower triangle (i > j) is read; the diagonal is taken as zero.
%           A complex array is refused: the parts come as two real arrays.
%   iai     integer, leading dimension: the number of rows of ai, at least
%           N.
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
%               converged, for example because the matrix holds a NaN.
%               The eigenvalues found so far are in the first entries of
%               EVAL, ascending; the rest is undefined.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AWF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Complex Householder reduction of the lower triangle to a real
%   symmetric tridiagonal matrix (the phase of each reflector makes the
%   coupling real), then the shifted QL iteration for its eigenvalues.
%   The caller's ar and ai are not changed.
%
%   Data of any size: when the largest element of the lower triangles of ar
%   and ai lies outside 2^-969 to 2^969 (about 2e-292 to 5e291), the matrix
%   is worked on multiplied by the power of two that brings it into [1/2, 1)
%   and the eigenvalues are multiplied back exactly.  Subnormal data are
%   handled this way too.  Inside that range the routine computes exactly as
%   it always has.
%
% See also orvenf, f02axf, f02aaf, eig.
  [varargout{1:nargout}] = orvenf ('f02awf', varargin{:});
end

%!demo
%! ## Eigenvalues of a 4-by-4 Hermitian matrix, next to eig.
%! h = [4 1-2i 0 1i; 1+2i 3 2 0; 0 2 5 1-1i; -1i 0 1+1i 2];
%! [ev, ifail] = f02awf (real (h), 4, imag (h), 4, 4, 1)
%! difference_from_eig = max (abs (ev - eig (h)))

%!test
%! ## Main path: the eigenvalues as eig finds them; larger leading
%! ## dimensions; the same as orvenf.
%! randn ("state", 5);
%! r = randn (8) + 1i * randn (8);  h = r + r';
%! [ev, ifail] = f02awf ([real(h); ones(2, 8)], 10, imag (h), 8, 8, 0);
%! assert (ifail, 0);
%! assert (size (ev), [8 1]);
%! assert (ev, eig (h), 1e-12 * norm (h));
%! [ev2, ifail2] = orvenf ("f02awf", real (h), 8, imag (h), 8, 8, 0);
%! assert (isequal (ev, ev2) && ifail2 == 0);

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [ev, ifail] = f02awf ([1 0 0; NaN 2 0; 0 1 3], 3, zeros (3), 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AWF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[ev, ifail] = f02awf ([1 0 0; NaN 2 0; 0 1 3], 3, zeros (3), 3, 3, 0);");

%!error <RHS argument \(ar\) must be REAL>
%! ## A complex array where the real parts are expected is refused.
%! evalc ("[ev, ifail] = f02awf ([1 1i; -1i 1], 2, zeros (2), 2, 2, 0);");
