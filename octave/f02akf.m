% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02akf (varargin)
% F02AKF  All eigenvalues and eigenvectors of a complex general matrix.
%
% Call
%   [EVALR, EVALI, VR, VI, IFAIL] = f02akf (ar, iar, ai, iai, ivr, ivi, n, ifail)
%   [EVALR, EVALI, VR, VI, IFAIL] = ...
%       orvenf ('f02akf', ar, iar, ai, iai, ivr, ivi, n, ifail)
%
% Arguments
%   ar      real IAR-by-N matrix: the real parts of the complex matrix.
%   iar     integer, leading dimension: the number of rows of ar, at least
%           N.  Rows N+1 to IAR of ar are ignored.
%   ai      real IAI-by-N matrix: the imaginary parts.  Both parts are
%           passed as real arrays: a complex array is refused.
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
%   EVALR   real N-by-1: the real parts of the eigenvalues.
%   EVALI   real N-by-1: their imaginary parts.  The eigenvalues are not
%           sorted: each sits where it deflated.
%   VR      real IVR-by-N: in its first N rows, column j holds the real
%           part of the eigenvector of eigenvalue j.
%   VI      real IVI-by-N: the imaginary parts, likewise.  Each eigenvector
%           has Euclidean norm 1, and its component of largest modulus is
%           real and positive.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the iteration used up its budget of 30*N iterations (shared
%               by all eigenvalues), for example because the matrix holds a
%               NaN.  The eigenvalues found so far are at the bottom of
%               EVALR and EVALI; VR and VI hold the partial transformation,
%               not eigenvectors.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AKF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an iar, iai, ivr or ivi below N)
%   always ends the call with an error that names it.
%
% Method
%   Balancing and reduction to upper Hessenberg form by stabilized
%   elementary similarity transformations (as f02ajf), the transformation
%   formed and the balancing undone on it; then the shifted iteration of
%   f02ajf, with unitary plane rotations in place of the elimination
%   steps, to upper triangular form with the transformations accumulated;
%   back-substitution for the eigenvectors of the triangular matrix (a zero
%   divisor from equal eigenvalues is replaced by a tiny one), their
%   transformation back, and finally the normalization above.  The
%   caller's ar and ai are not changed.
%
%   Data of any size: when the largest real or imaginary part of the matrix
%   lies outside 2^-500 to 2^500 (about 3e-151 to 3e150), where the shifts
%   would overflow or the deflation tests take elements for negligible that
%   are not, the matrix is worked on multiplied by the power of two that
%   brings it into [1/2, 1), and the eigenvalues are multiplied back
%   exactly; the eigenvectors, normalized, do not scale.  Subnormal data are
%   handled this way too.  Inside that range the routine computes exactly as
%   it always has.
%
% See also orvenf, f02ajf, f02agf, eig.
  [varargout{1:nargout}] = orvenf ('f02akf', varargin{:});
end

%!demo
%! ## A complex matrix given as its real and imaginary parts: A*V = V*D as
%! ## with eig.
%! a = [1+2i, 3, 0; -1i, 2, 1-1i; 4, 1i, -1];
%! [er, ei, vr, vi, ifail] = f02akf (real (a), 3, imag (a), 3, 3, 3, 3, 1);
%! lambda = complex (er, ei)
%! V = complex (vr, vi)
%! residual = norm (a * V - V * diag (lambda))
%! octave_eig = eig (a)

%!test
%! ## Main path: A*V = V*diag(lambda) for a random complex matrix, unit
%! ## vectors with a real positive largest component; the same as orvenf
%! ## itself.
%! randn ("state", 13);
%! a = randn (7) + 1i * randn (7);
%! [er, ei, vr, vi, ifail] = f02akf (real (a), 7, imag (a), 7, 8, 7, 7, 0);
%! assert (ifail, 0);
%! assert (size (vr), [8 7]);  assert (size (vi), [7 7]);
%! lambda = complex (er, ei);
%! V = complex (vr(1:7, :), vi);
%! assert (norm (a * V - V * diag (lambda)) < 1e-12 * norm (a));
%! assert (sqrt (sumsq (abs (V))), ones (1, 7), 1e-14);
%! for j = 1:7
%!   [~, k] = max (abs (V(:, j)));
%!   assert (imag (V(k, j)) == 0 && real (V(k, j)) > 0);
%! endfor
%! assert (sort (lambda), sort (eig (a)), 1e-12 * norm (a));
%! [er2, ei2, vr2, vi2, ifail2] = orvenf ("f02akf", real (a), 7, imag (a), 7, 8, 7, 7, 0);
%! assert (isequal ({er, ei, vr, vi, ifail}, {er2, ei2, vr2, vi2, ifail2}));

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [er, ei, vr, vi, ifail] = f02akf (NaN (3), 3, zeros (3), 3, 3, 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AKF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[er, ei, vr, vi, ifail] = f02akf (NaN (3), 3, zeros (3), 3, 3, 3, 3, 0);");
