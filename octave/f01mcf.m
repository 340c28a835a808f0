% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01mcf (varargin)
% F01MCF  L*D*L' factorization of a variable-bandwidth positive-definite matrix.
%
% Call
%   [AL, D, IFAIL] = f01mcf (a, nrow, n, lal, ifail)
%   [AL, D, IFAIL] = orvenf ('f01mcf', a, nrow, n, lal, ifail)
%
% Arguments
%   a       real LAL-by-1: the lower envelope of the symmetric matrix A by
%           rows.  Row i runs from its first nonzero element, in column
%           i - nrow(i) + 1, to the diagonal; the rows follow each other,
%           row 1 first, each in increasing column order.
%   nrow    integer N-by-1: nrow(i), between 1 and i, the number of elements
%           of row i held in a.
%   n       integer, size: the order of A, at least 1.
%   lal     integer, size: the length of a, at least sum (nrow).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   AL      real LAL-by-1: the unit lower triangular L in the layout of a,
%           with 1 on its diagonal (the last element of each row).
%   D       real N-by-1: the diagonal of D, so that A = L*diag(D)*L'.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   N < 1, some nrow(i) outside 1..i, or lal < sum (nrow);
%               nothing is computed.
%   IFAIL = 2   a pivot is zero (or NaN), or negative when the failure mode
%               is hard: the factorization stops at that row.
%   IFAIL = 3   a pivot is negative and the failure mode soft: A is not
%               positive definite, but the factorization runs to its end
%               and AL and D hold it.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01MCF (IFAIL = 2)"; a
%        negative pivot is then code 2 as well.
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Row by row: each entry of row i left of the diagonal is A(i,j) less the
%   inner product of rows i and j over the columns they share (the sum
%   formed from 0.0 in increasing column order), and the row is then
%   divided by the pivots of D while its own pivot is formed.  L keeps the
%   envelope of A: no element outside it is stored or created.  The
%   caller's a and nrow are not changed.
%
%   Data of any size: the factorization takes data from subnormal numbers to
%   near the overflow threshold as they are, without scaling, and D follows
%   a scaling of a by a power of two (L does not scale).
%
% See also orvenf, f04mcf, chol, ldl.
  [varargout{1:nargout}] = orvenf ('f01mcf', varargin{:});
end

%!demo
%! ## A matrix whose last row is full (an "arrow"): only 1 + 1 + 1 + 4
%! ## elements are stored.  L*diag(D)*L' gives the matrix back.
%! A = [4 0 0 1; 0 5 0 2; 0 0 6 3; 1 2 3 9];
%! a = [4; 5; 6; 1; 2; 3; 9];  nrow = [1; 1; 1; 4];
%! [al, d, ifail] = f01mcf (a, nrow, 4, 7, 1)
%! L = eye (4);  L(4, :) = al(4:7)';
%! L * diag (d) * L'

%!test
%! ## Main path: a banded matrix against chol; the same as orvenf itself.
%! n = 30;  w = 4;
%! A = toeplitz ([10, -ones(1, w - 1), zeros(1, n - w)]);
%! nrow = min ((1:n)', w);
%! a = [];
%! for i = 1:n, a = [a; A(i, i - nrow(i) + 1:i)']; endfor
%! [al, d, ifail] = f01mcf (a, nrow, n, numel (a), 1);
%! assert (ifail, 0);
%! R = chol (A);
%! assert (d, diag (R) .^ 2, 1e-12 * max (d));
%! assert (al(cumsum (nrow)), ones (n, 1));
%! [al2, d2, ifail2] = orvenf ("f01mcf", a, nrow, n, numel (a), 1);
%! assert (isequal (al2, al) && isequal (d2, d) && ifail2 == 0);

%!test
%! ## Failures, quietly: a negative pivot (the factors are complete), a zero
%! ## pivot, and a row length larger than the row number.
%! [al, d, ifail] = f01mcf ([1; 2; 1], [1; 2], 2, 3, 1);
%! assert (ifail, 3);
%! assert (d, [1; -3]);
%! [al, d, ifail] = f01mcf ([0; 1; 1], [1; 2], 2, 3, 1);
%! assert (ifail, 2);
%! [al, d, ifail] = f01mcf ([1; 2; 1], [2; 1], 2, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F01MCF \(IFAIL = 2\)>
%! ## A negative pivot in the hard mode ends the call (evalc keeps the
%! ## library's messages off the screen).
%! evalc ("[al, d, ifail] = f01mcf ([1; 2; 1], [1; 2], 2, 3, 0);");
