% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f07fef (varargin)
% F07FEF  Solve A*X = B with the Cholesky factor of f07fdf.
%
% Call
%   [B, INFO] = f07fef (a, lda, b, ldb, uplo, n, nrhs)
%   [B, INFO] = orvenf ('f07fef', a, lda, b, ldb, uplo, n, nrhs)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the factor U or L of the N-by-N
%           symmetric positive-definite matrix A, as f07fdf returns it, in
%           the triangle that uplo names.  The other triangle is not read.
%   lda     integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   b       real LDB-by-c matrix, c >= NRHS: the right-hand sides in its
%           first N rows and NRHS columns.
%   ldb     integer, leading dimension: the number of rows of b, at least
%           max(1, N).
%   uplo    one character, either case: 'U' if a holds U (A = U'*U), 'L'
%           if it holds L (A = L*L'); the same letter as for f07fdf.
%   n       integer, size: the order of A, at least 0.
%   nrhs    integer, size: the number of right-hand sides, at least 0.
%
% Results
%   B       real LDB-by-c: b with the solution X in place of the
%           right-hand sides; other rows and columns as they were.
%   INFO    0 on success, else the code below.
%
% Error codes
%   INFO = -k   argument k of the library routine F07FEF(UPLO, N, NRHS, A,
%               LDA, B, LDB, INFO) is illegal: -1 UPLO not U or L, -2 N <
%               0, -3 NRHS < 0, -5 LDA < max(1, N), -7 LDB < max(1, N).
%               This is a hard failure (below).
%
% Failure modes
%   There is no IFAIL.  An illegal argument shows the library's messages
%   and ends the call with the error "Hard failure in ORVEN Library
%   routine F07FEF (INFO = -k)"; no result is assigned.  A wrong argument
%   (count, kind, shape, an option longer than one character, too few
%   columns) ends the call with an error naming it.
%
% Method
%   Two triangular solves: U'*Y = B then U*X = Y, or L*Y = B then
%   L'*X = Y.  One or several right-hand sides give identical columns.
%   The caller's arrays are not changed.
%
%   Data of any size: the solve takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of the factor and of b by a power of two.
%
% See also orvenf, f07fdf, chol, mldivide.
  [varargout{1:nargout}] = orvenf ('f07fef', varargin{:});
end

%!demo
%! ## Factorize once, solve A*x = b, and compare with Octave's backslash.
%! a = [4 2 -2; 2 10 2; -2 2 6];
%! b = [4; 14; 6];
%! [f, info] = f07fdf (a, 3, "L", 3);
%! [x, info] = f07fef (f, 3, b, 3, "L", 3, 1)
%! octave_x = a \ b

%!test
%! ## Main path: the solution of backslash for both triangles and several
%! ## right-hand sides; the same as orvenf itself.
%! randn ("state", 10);
%! r = randn (7);  s = r' * r + 7 * eye (7);
%! b = randn (7, 4);
%! for uplo = "UL"
%!   [f, info] = f07fdf (s, 7, uplo, 7);
%!   [x, info] = f07fef (f, 7, b, 7, uplo, 7, 4);
%!   assert (info, 0);
%!   assert (x, s \ b, 1e-13 * norm (s \ b));
%! endfor
%! [x2, info2] = orvenf ("f07fef", f, 7, b, 7, "L", 7, 4);
%! assert (isequal (x, x2) && info2 == 0);

%!error <RHS argument \(uplo\) has incorrect dimension>
%! ## Failure: an option must be one character; the call ends with an error
%! ## naming the argument (evalc keeps the informative lines off the screen).
%! evalc ("[x, info] = f07fef (eye (2), 2, [1; 1], 2, 'Upper', 2, 1);");
