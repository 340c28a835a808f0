% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02agf (varargin)
% F02AGF  All eigenvalues and eigenvectors of a real general matrix.
%
% Call
%   [EVALR, EVALI, VR, VI, ITS, IFAIL] = f02agf (a, ia, ivr, ivi, n, ifail)
%   [EVALR, EVALI, VR, VI, ITS, IFAIL] = ...
%       orvenf ('f02agf', a, ia, ivr, ivi, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the general matrix.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   ivr     integer, leading dimension of the result VR: its number of
%           rows, at least N.
%   ivi     integer, leading dimension of the result VI: its number of
%           rows, at least N.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVALR   real N-by-1: the real parts of the eigenvalues.
%   EVALI   real N-by-1: their imaginary parts.  A complex conjugate pair
%           takes two consecutive places, positive imaginary part first.
%           The eigenvalues are not sorted: each sits where it deflated.
%   VR      real IVR-by-N: in its first N rows, column j holds the real
%           part of the eigenvector of eigenvalue j.
%   VI      real IVI-by-N: the imaginary parts, likewise (zero for a real
%           eigenvalue).  The two columns of a pair are complex conjugates.
%           Each eigenvector has Euclidean norm 1, and its component of
%           largest modulus is real and positive.
%   ITS     integer N-by-1: the number of QR iterations spent on each
%           eigenvalue; for a pair found together, the count at its first
%           place and minus the count at its second.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the double-shift QR iteration used up its budget of 30*N
%               iterations (shared by all eigenvalues), for example because
%               a holds a NaN.  The eigenvalues found so far are at the
%               bottom of EVALR, EVALI and ITS; no eigenvector is computed.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AGF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an ivr or ivi below N) always
%   ends the call with an error that names it.
%
% Method
%   Balancing, reduction to upper Hessenberg form by stabilized elementary
%   similarity transformations (as f02aff) with the transformation formed
%   and the balancing undone on it, then the Francis double-shift QR
%   iteration to real Schur form with the orthogonal transformations
%   accumulated, back-substitution for the eigenvectors of the Schur form
%   and their transformation back, and finally the normalization above.
%   The caller's a is not changed.
%
%   Data of any size: when the largest element of a lies outside 2^-500 to
%   2^500 (about 3e-151 to 3e150), where the shifts would overflow or the
%   deflation tests take elements for negligible that are not, a is worked
%   on multiplied by the power of two that brings it into [1/2, 1), and the
%   eigenvalues are multiplied back exactly; the eigenvectors, normalized,
%   do not scale.  Subnormal data are handled this way too.  Inside that
%   range the routine computes exactly as it always has.
%
% See also orvenf, f02aff, eig.
  [varargout{1:nargout}] = orvenf ('f02agf', varargin{:});
end

%!demo
%! ## The cyclic permutation of order 3: its eigenvalues are the cube roots
%! ## of 1, a real one and a complex pair; A*V = V*D as with eig.
%! a = [0 0 1; 1 0 0; 0 1 0];
%! [er, ei, vr, vi, its, ifail] = f02agf (a, 3, 3, 3, 3, 1);
%! lambda = complex (er, ei)
%! V = complex (vr, vi)
%! residual = norm (a * V - V * diag (lambda))
%! octave_eig = eig (a)

%!test
%! ## Main path: A*V = V*diag(lambda) for a random matrix with complex
%! ## pairs, unit vectors with a real positive largest component, conjugate
%! ## columns for a pair; the same as orvenf itself.
%! randn ("state", 11);
%! a = randn (7);
%! [er, ei, vr, vi, its, ifail] = f02agf (a, 7, 8, 7, 7, 0);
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
%! pos = find (ei > 0);
%! assert (! isempty (pos));
%! assert (V(:, pos + 1), conj (V(:, pos)));
%! [er2, ei2, vr2, vi2, its2, ifail2] = orvenf ("f02agf", a, 7, 8, 7, 7, 0);
%! assert (isequal ({er, ei, vr, vi, its, ifail}, ...
%!                 {er2, ei2, vr2, vi2, its2, ifail2}));

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [er, ei, vr, vi, its, ifail] = f02agf (NaN (3), 3, 3, 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AGF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[er, ei, vr, vi, its, ifail] = f02agf (NaN (3), 3, 3, 3, 3, 0);");
