% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f07aef (varargin)
% F07AEF  Solve A*X = B or A'*X = B with the LU factors of f07adf.
%
% Call
%   [B, INFO] = f07aef (a, lda, ipiv, b, ldb, trans, n, nrhs)
%   [B, INFO] = orvenf ('f07aef', a, lda, ipiv, b, ldb, trans, n, nrhs)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the factors L and U of the N-by-N
%           matrix A as f07adf returns them, in its first N rows and
%           columns.
%   lda     integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   ipiv    integer vector of N elements: the interchanges from f07adf.
%   b       real LDB-by-c matrix, c >= NRHS: the right-hand sides in its
%           first N rows and NRHS columns.
%   ldb     integer, leading dimension: the number of rows of b, at least
%           max(1, N).
%   trans   one character, either case: 'N' solves A*X = B, 'T' or 'C'
%           solves A'*X = B.
%   n       integer, size: the order of A, at least 0.
%   nrhs    integer, size: the number of right-hand sides, at least 0.
%
% Results
%   B       real LDB-by-c: b with the solution X in place of the
%           right-hand sides; other rows and columns as they were.
%   INFO    0 on success, else the code below.
%
% Error codes
%   INFO = -k   argument k of the library routine F07AEF(TRANS, N, NRHS,
%               A, LDA, IPIV, B, LDB, INFO) is illegal: -1 TRANS not N, T
%               or C, -2 N < 0, -3 NRHS < 0, -5 LDA < max(1, N), -8 LDB <
%               max(1, N).  This is a hard failure (below).
%   The solve tests nothing about U: factors with a zero pivot (f07adf
%   INFO > 0) give infinities or NaNs.
%
% Failure modes
%   There is no IFAIL.  An illegal argument shows the library's messages
%   and ends the call with the error "Hard failure in ORVEN Library
%   routine F07AEF (INFO = -k)"; no result is assigned.  A wrong argument
%   (count, kind, shape, an option longer than one character, too few
%   columns or pivots) ends the call with an error naming it.
%
% Method
%   For 'N' the interchanges are applied to B, then L*Y = B and U*X = Y
%   are solved; for 'T' or 'C' the solves with U' and L' come first and
%   the interchanges are undone after them.  One or several right-hand
%   sides give identical columns.  The caller's arrays are not changed.
%
%   Data of any size: the solve takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of a and b by a power of two.
%
% See also orvenf, f07adf, mldivide.
  [varargout{1:nargout}] = orvenf ('f07aef', varargin{:});
end

%!demo
%! ## Solve A*x = b and A'*x = b with one factorization, and compare with
%! ## Octave's backslash.
%! a = [2 1 1; 4 -6 0; -2 7 2];
%! b = [5; -2; 9];
%! [f, ipiv, info] = f07adf (a, 3, 3, 3);
%! [x, info] = f07aef (f, 3, ipiv, b, 3, "N", 3, 1)
%! octave_x = a \ b
%! [y, info] = f07aef (f, 3, ipiv, b, 3, "T", 3, 1)
%! octave_y = a' \ b

%!test
%! ## Main path: solutions of A*X = B and A'*X = B as backslash finds them,
%! ## several right-hand sides at once; the same as orvenf itself.
%! randn ("state", 8);
%! a = randn (9) + 9 * eye (9);
%! b = randn (9, 3);
%! [f, ipiv, info] = f07adf (a, 9, 9, 9);
%! for t = {"N", a; "t", a'}'
%!   [x, info] = f07aef (f, 9, ipiv, b, 9, t{1}, 9, 3);
%!   assert (info, 0);
%!   assert (x, t{2} \ b, 1e-13 * norm (b));
%! endfor
%! [x2, info2] = orvenf ("f07aef", f, 9, ipiv, b, 9, "t", 9, 3);
%! assert (isequal (x, x2) && info2 == 0);

%!error <Hard failure in ORVEN Library routine F07AEF \(INFO = -1\)>
%! ## Failure: an unknown option letter is illegal; the call ends with an
%! ## error (evalc keeps the library's messages off the screen).
%! evalc ("[x, info] = f07aef (eye (2), 2, [1; 2], [1; 1], 2, 'X', 2, 1);");
