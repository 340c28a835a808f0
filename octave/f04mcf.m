% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04mcf (varargin)
% F04MCF  Solve with the variable-bandwidth L*D*L' factors of f01mcf.
%
% Call
%   [X, IFAIL] = f04mcf (al, d, nrow, b, nrb, nrx, iselct, n, lal, ir, ifail)
%   [X, IFAIL] = orvenf ('f04mcf', al, d, nrow, b, nrb, nrx, iselct, n, ...
%                        lal, ir, ifail)
%
% Arguments
%   al      real LAL-by-1: the L of f01mcf, in its envelope layout.
%   d       real N-by-1: the D of f01mcf (read only for iselct <= 3).
%   nrow    integer N-by-1: the row lengths of the envelope, as given to
%           f01mcf.
%   b       real NRB-by-IR: the right-hand sides in its first N rows.
%   nrb     integer, leading dimension: the number of rows of b, at least N.
%   nrx     integer, leading dimension: the number of rows of X, at least N.
%   iselct  integer: the system solved for each column of b, with
%           A = L*D*L':  1  L*D*L'*x = b    2  L*D*x = b    3  D*L'*x = b
%                        4  L*L'*x = b      5  L*x = b      6  L'*x = b
%   n       integer, size: the order, at least 1.
%   lal     integer, size: the length of al, at least sum (nrow).
%   ir      integer, size: the number of right-hand sides, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   X       real NRX-by-IR: the solutions in its first N rows, zeros below.
%   IFAIL   0 on success, else the error code.
%
% Error codes (the first that applies)
%   IFAIL = 1   N < 1, some nrow(i) outside 1..i, or lal < sum (nrow).
%   IFAIL = 2   ir < 1, nrb < N or nrx < N.
%   IFAIL = 3   iselct is not one of 1..6.
%   IFAIL = 4   iselct <= 3 and some d(i) is 0.
%   IFAIL = 5   the last element of some row of al (the unit diagonal of L)
%               is not exactly 1: al is not a factor of f01mcf.
%   Nothing is solved when IFAIL is not 0.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04MCF (IFAIL = k)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   The steps of the chosen system in order, each over all right-hand
%   sides: with L row by row (each y(i) is b(i) less a sum formed from 0.0
%   in increasing column order), division by D, and with L' from the last
%   row up, each row's multiple taken off the elements it touches.  Only
%   the envelope is read.  The caller's arrays are not changed.
%
%   Data of any size: the solve takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of the factors and of b by a power of two.
%
% See also orvenf, f01mcf, mldivide.
  [varargout{1:nargout}] = orvenf ('f04mcf', varargin{:});
end

%!demo
%! ## Factorize an "arrow" matrix with f01mcf and solve A*x = b for two
%! ## right-hand sides; Octave's backslash for comparison.
%! A = [4 0 0 1; 0 5 0 2; 0 0 6 3; 1 2 3 9];
%! a = [4; 5; 6; 1; 2; 3; 9];  nrow = [1; 1; 1; 4];
%! [al, d, ifail] = f01mcf (a, nrow, 4, 7, 1);
%! b = [1 0; 2 0; 3 0; 4 1];
%! [x, ifail] = f04mcf (al, d, nrow, b, 4, 4, 1, 4, 7, 2, 1)
%! octave_x = A \ b

%!test
%! ## Main path: the six systems for a banded matrix against backslash with
%! ## Octave's factors; the same as orvenf itself.
%! n = 20;  A = toeplitz ([8, -1, -1, zeros(1, n - 3)]);
%! nrow = min ((1:n)', 3);
%! a = [];
%! for i = 1:n, a = [a; A(i, i - nrow(i) + 1:i)']; endfor
%! lal = numel (a);
%! [al, d, ~] = f01mcf (a, nrow, n, lal, 1);
%! R = chol (A);  L = R' ./ diag (R)';  D = diag (diag (R) .^ 2);
%! M = {L * D * L', L * D, D * L', L * L', L, L'};
%! b = [(1:n)', ones(n, 1)];
%! for iselct = 1:6
%!   [x, ifail] = f04mcf (al, d, nrow, b, n, n, iselct, n, lal, 2, 1);
%!   assert (ifail, 0);
%!   assert (x, M{iselct} \ b, 1e-12 * norm (x, 1));
%!   [x2, ifail2] = orvenf ("f04mcf", al, d, nrow, b, n, n, iselct, n, lal, 2, 1);
%!   assert (isequal (x2, x) && ifail2 == 0);
%! endfor

%!test
%! ## Failures, quietly: nrx below N, an unknown system, a zero in D (which
%! ## matters only for the systems that use D), a damaged factor.
%! al = [1; 0.5; 1];  d = [2; 3];  nrow = [1; 2];  b = [1; 1];
%! [~, ifail] = f04mcf (al, d, nrow, b, 2, 1, 1, 2, 3, 1, 1);
%! assert (ifail, 2);
%! [~, ifail] = f04mcf (al, d, nrow, b, 2, 2, 9, 2, 3, 1, 1);
%! assert (ifail, 3);
%! [~, ifail] = f04mcf (al, [2; 0], nrow, b, 2, 2, 1, 2, 3, 1, 1);
%! assert (ifail, 4);
%! [x, ifail] = f04mcf (al, [2; 0], nrow, b, 2, 2, 5, 2, 3, 1, 1);
%! assert (ifail, 0);
%! assert (x, [1; 0.5]);
%! [~, ifail] = f04mcf ([1; 0.5; 2], d, nrow, b, 2, 2, 6, 2, 3, 1, 1);
%! assert (ifail, 5);
