% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f07fdf (varargin)
% F07FDF  Cholesky factorization of a real symmetric positive-definite matrix.
%
% Call
%   [A, INFO] = f07fdf (a, lda, uplo, n)
%   [A, INFO] = orvenf ('f07fdf', a, lda, uplo, n)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the symmetric matrix in its first
%           N rows and columns, given by the triangle that uplo names.  The
%           other triangle is neither read nor changed.
%   lda     integer, leading dimension: the number of rows of a, at least
%           max(1, N).
%   uplo    one character, either case: 'U' uses the upper triangle and
%           computes A = U'*U; 'L' uses the lower one and A = L*L'.
%   n       integer, size: the order of the matrix, at least 0.
%
% Results
%   A       real LDA-by-k: the factor U or L, with a positive diagonal, in
%           the triangle that uplo names; everything else as it was.
%   INFO    0 on success, else the code below.
%
% Error codes
%   INFO = k > 0   the leading minor of order k is not positive definite:
%                  A(k,k) holds the non-positive (or NaN) value found at
%                  step k, columns 1 to k-1 hold the factor, the rest of
%                  the triangle is partly updated.
%   INFO = -k      argument k of the library routine F07FDF(UPLO, N, A,
%                  LDA, INFO) is illegal: -1 UPLO not U or L, -2 N < 0,
%                  -4 LDA < max(1, N).  This is a hard failure (below).
%
% Failure modes
%   There is no IFAIL: a matrix that is not positive definite is reported
%   in INFO and ends nothing.  An illegal argument shows the library's
%   messages and ends the call with the error "Hard failure in ORVEN
%   Library routine F07FDF (INFO = -k)"; no result is assigned.  A wrong
%   argument (count, kind, shape, an option longer than one character,
%   fewer than N columns) ends the call with an error naming it.
%
% Method
%   Column by column: each diagonal element is reduced by the dot product
%   of the factor's column (or row) above it, its square root taken, and
%   the rest of the row (or column) updated by one matrix-vector product
%   and scaled by its reciprocal.  The caller's a is not changed.
%
%   Data of any size: the factorization takes data from subnormal numbers to
%   near the overflow threshold as they are, without scaling, and the factor
%   follows a scaling of a by a power of two (as its square root).
%
% See also orvenf, f07fef, chol.
  [varargout{1:nargout}] = orvenf ('f07fdf', varargin{:});
end

%!demo
%! ## Cholesky factor of a small positive-definite matrix, upper triangle,
%! ## and Octave's chol.
%! a = [4 2 -2; 2 10 2; -2 2 6];
%! [f, info] = f07fdf (a, 3, "U", 3)
%! U = triu (f)
%! octave_chol = chol (a)

%!test
%! ## Main path: the factor of chol for both triangles; the other triangle
%! ## is never read or written; the same as orvenf itself.
%! randn ("state", 9);
%! r = randn (8);  s = r' * r + 8 * eye (8);
%! [u, info] = f07fdf (s + tril (NaN (8), -1), 8, "U", 8);
%! assert (info, 0);
%! assert (triu (u), chol (s), 1e-12 * norm (s));
%! assert (all (isnan (u(logical (tril (ones (8), -1))))));
%! [l, info] = f07fdf (s + triu (NaN (8), 1), 8, "l", 8);
%! assert (info, 0);
%! assert (tril (l), chol (s)', 1e-12 * norm (s));
%! [u2, info2] = orvenf ("f07fdf", s + tril (NaN (8), -1), 8, "U", 8);
%! assert (isequaln (u, u2) && info2 == 0);

%!test
%! ## Failure: a matrix that is not positive definite; INFO names the
%! ## order of the first leading minor that fails, quietly.
%! [f, info] = f07fdf ([1 2; 2 1], 2, "U", 2);
%! assert (info, 2);
%! assert (f(2, 2), -3);

%!error <Hard failure in ORVEN Library routine F07FDF \(INFO = -1\)>
%! ## An unknown triangle letter is illegal: the call ends with an error
%! ## (evalc keeps the library's messages off the screen).
%! evalc ("[f, info] = f07fdf (eye (2), 2, 'X', 2);");
