% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02aff (varargin)
% F02AFF  All eigenvalues of a real general matrix.
%
% Call
%   [EVALR, EVALI, ITS, IFAIL] = f02aff (a, ia, n, ifail)
%   [EVALR, EVALI, ITS, IFAIL] = orvenf ('f02aff', a, ia, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the general matrix.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVALR   real N-by-1: the real parts of the eigenvalues.
%   EVALI   real N-by-1: their imaginary parts.  A complex conjugate pair
%           takes two consecutive places, positive imaginary part first.
%           The eigenvalues are not sorted: each sits where it deflated.
%   ITS     integer N-by-1: the number of QR iterations spent on each
%           eigenvalue; for a pair found together, the count at its first
%           place and minus the count at its second.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the double-shift QR iteration used up its budget of 30*N
%               iterations (shared by all eigenvalues), for example because
%               a holds a NaN.  The eigenvalues found so far are at the
%               bottom of EVALR, EVALI and ITS; the other places are
%               undefined.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AFF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Balancing (permutations that isolate eigenvalues, then scaling of rows
%   and columns by powers of 2), reduction to upper Hessenberg form by
%   stabilized elementary similarity transformations, then the Francis
%   double-shift QR iteration with exceptional shifts at the 10th and 20th
%   iteration on one eigenvalue.  The caller's a is not changed.
%
%   Data of any size: when the largest element of a lies outside 2^-500 to
%   2^500 (about 3e-151 to 3e150), where the shifts would overflow or the
%   deflation tests take elements for negligible that are not, a is worked
%   on multiplied by the power of two that brings it into [1/2, 1), and the
%   eigenvalues are multiplied back exactly.  Subnormal data are handled
%   this way too.  Inside that range the routine computes exactly as it
%   always has.
%
% See also orvenf, f02agf, eig.
  [varargout{1:nargout}] = orvenf ('f02aff', varargin{:});
end

%!demo
%! ## A rotation-like matrix with one complex pair and one real eigenvalue;
%! ## the pair comes out in consecutive places, positive imaginary part first.
%! a = [1 -2 0; 2 1 0; 0 0 3];
%! [er, ei, its, ifail] = f02aff (a, 3, 3, 1)
%! lambda = complex (er, ei)
%! octave_eig = eig (a)

%!test
%! ## Main path: the eigenvalues of a random matrix as eig finds them, pairs
%! ## in consecutive places with the positive imaginary part first.
%! randn ("state", 5);
%! a = randn (8);
%! [er, ei, its, ifail] = f02aff (a, 8, 8, 0);
%! assert (ifail, 0);
%! assert ([size(er); size(ei); size(its)], repmat ([8 1], 3, 1));
%! lambda = complex (er, ei);
%! e = eig (a);
%! for k = 1:8
%!   assert (min (abs (e - lambda(k))) < 1e-10 * norm (a));
%! endfor
%! pos = find (ei > 0);
%! assert (ei(pos + 1), -ei(pos));
%! assert (er(pos + 1), er(pos));
%! [er2, ei2, its2, ifail2] = orvenf ("f02aff", a, 8, 8, 0);
%! assert (isequal ({er, ei, its, ifail}, {er2, ei2, its2, ifail2}));

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [er, ei, its, ifail] = f02aff (NaN (4), 4, 4, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AFF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[er, ei, its, ifail] = f02aff (NaN (4), 4, 4, 0);");
