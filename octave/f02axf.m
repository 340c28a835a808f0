% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02axf (varargin)
% F02AXF  All eigenvalues and eigenvectors of a complex Hermitian matrix.
%
% Call
%   [EVAL, VR, VI, IFAIL] = f02axf (ar, iar, ai, iai, ivr, ivi, n, ifail)
%   [EVAL, VR, VI, IFAIL] = orvenf ('f02axf', ar, iar, ai, iai, ivr, ivi, ...
%                                   n, ifail)
%
% Arguments
%   ar      real IAR-by-N matrix: the real parts of the Hermitian matrix.
%           Only its lower triangle (i >= j) is read.
%   iar     integer, leading dimension: the number of rows of ar, at least
%           N.  Rows N+1 to IAR of ar are ignored.
%   ai      real IAI-by-N matrix: the imaginary parts.  Only its lower
%           triangle is read, and its diagonal must be exactly zero.  A
%           complex array is refused: the parts come as two real arrays.
%   iai     integer, leading dimension: the number of rows of ai, at least
%           N.
%   ivr     integer, leading dimension of the result VR: its number of
%           rows, at least N.
%   ivi     integer, leading dimension of the result VI: its number of
%           rows, at least N.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVAL    real N-by-1: the eigenvalues in ascending order.
%   VR      real IVR-by-N: the real parts of the eigenvectors, column j
%           for EVAL(j), in the first N rows.
%   VI      real IVI-by-N: their imaginary parts.  Each vector VR + i*VI
%           has norm 1, and its first component of largest modulus is real
%           and positive; the vectors are orthonormal to working accuracy.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the QL iteration used up its budget of 30*N iterations
%               (shared by all eigenvalues) before every eigenvalue had
%               converged, for example because the matrix holds a NaN.
%               The eigenpairs found so far are in the first entries of
%               EVAL and columns of VR, VI, unsorted and not normalised;
%               the rest is undefined.
%   IFAIL = 2   a diagonal element of ai is not exactly zero (the matrix is
%               not Hermitian): the rows of the lower triangles above it
%               have been copied into VR, VI and nothing else is computed.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AXF (IFAIL = 1)" (or 2).
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an ivr or ivi below N) always
%   ends the call with an error that names it.
%
% Method
%   Complex Householder reduction of the lower triangle to a real
%   symmetric tridiagonal matrix with the unitary transformation
%   accumulated, then the shifted QL iteration applying its rotations to
%   the real and imaginary parts of that transformation, a final sort of
%   the eigenvalues with their vectors, and the normalisation of each
%   vector.  The caller's ar and ai are not changed.
%
%   Data of any size: when the largest element of the lower triangles of ar
%   and ai lies outside 2^-969 to 2^969 (about 2e-292 to 5e291), the matrix
%   is worked on multiplied by the power of two that brings it into [1/2, 1)
%   and the eigenvalues are multiplied back exactly; the eigenvectors do not
%   scale.  Subnormal data are handled this way too.  Inside that range the
%   routine computes exactly as it always has.
%
% See also orvenf, f02awf, f02abf, eig.
  [varargout{1:nargout}] = orvenf ('f02axf', varargin{:});
end

%!demo
%! ## Eigenpairs of a 4-by-4 Hermitian matrix, checked against eig.
%! h = [4 1-2i 0 1i; 1+2i 3 2 0; 0 2 5 1-1i; -1i 0 1+1i 2];
%! [ev, vr, vi, ifail] = f02axf (real (h), 4, imag (h), 4, 4, 4, 4, 1)
%! v = complex (vr, vi);
%! residual = norm (h * v - v * diag (ev))
%! difference_from_eig = max (abs (ev - eig (h)))

%!test
%! ## Main path: eigenvalues as eig finds them, orthonormal vectors with a
%! ## small residual, rows beyond N when IVR > N; the same as orvenf.
%! randn ("state", 3);
%! r = randn (7) + 1i * randn (7);  h = r + r';
%! [ev, vr, vi, ifail] = f02axf (real (h), 7, imag (h), 7, 9, 7, 7, 0);
%! assert (ifail, 0);
%! assert (size (ev), [7 1]);  assert (size (vr), [9 7]);  assert (size (vi), [7 7]);
%! assert (ev, eig (h), 1e-12 * norm (h));
%! v = complex (vr(1:7, :), vi);
%! assert (norm (h * v - v * diag (ev)) < 1e-12 * norm (h));
%! assert (norm (v' * v - eye (7)) < 1e-13);
%! [ev2, vr2, vi2, ifail2] = orvenf ("f02axf", real (h), 7, imag (h), 7, 9, 7, 7, 0);
%! assert (isequal (ev, ev2) && isequal (vr, vr2) && isequal (vi, vi2) && ifail2 == 0);

%!test
%! ## Failure: a diagonal element of ai not exactly zero is code 2; with
%! ## IFAIL = 1 on entry the call returns quietly with it.
%! [ev, vr, vi, ifail] = f02axf (eye (3), 3, diag ([0 1e-300 0]), 3, 3, 3, 3, 1);
%! assert (ifail, 2);

%!error <Hard failure in ORVEN Library routine F02AXF \(IFAIL = 1\)>
%! ## A NaN stops the iteration; with IFAIL = 0 the call ends with an error
%! ## (evalc keeps the library's messages off the screen).
%! evalc ("[ev, vr, vi, ifail] = f02axf ([1 0 0; NaN 2 0; 0 1 3], 3, zeros (3), 3, 3, 3, 3, 0);");
