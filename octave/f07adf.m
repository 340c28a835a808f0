% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f07adf (varargin)
% F07ADF  LU factorization of a real general matrix with partial pivoting.
%
% Call
%   [A, IPIV, INFO] = f07adf (a, lda, m, n)
%   [A, IPIV, INFO] = orvenf ('f07adf', a, lda, m, n)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the M-by-N matrix in its first M
%           rows and N columns; other rows and columns are returned as
%           they are.
%   lda     integer, leading dimension: the number of rows of a, at least
%           max(1, M).
%   m       integer, size: the number of rows of the matrix, at least 0.
%   n       integer, size: the number of columns, at least 0.
%
% Results
%   A       real LDA-by-k: the factors of P*A = L*U.  The strict lower part
%           holds L below its unit diagonal (not stored), the upper part
%           holds U, diagonal included.
%   IPIV    integer max(min(M,N),1)-by-1: the row interchanges; at step i
%           row i was exchanged with row IPIV(i) (i <= IPIV(i) <= M).
%   INFO    0 on success, else the code below.
%
% Error codes
%   INFO = k > 0   U(k,k) is exactly zero (k is the first such step).  The
%                  factorization is complete and P*A = L*U holds, but U is
%                  singular: do not solve with it.
%   INFO = -k      argument k of the library routine F07ADF(M, N, A, LDA,
%                  IPIV, INFO) is illegal: -1 M < 0, -2 N < 0, -4 LDA <
%                  max(1, M).  This is a hard failure (below).
%
% Failure modes
%   There is no IFAIL: a zero pivot is reported in INFO and ends nothing.
%   An illegal argument shows the library's messages and ends the call
%   with the error "Hard failure in ORVEN Library routine F07ADF
%   (INFO = -k)"; no result is assigned.  A wrong argument (count, kind,
%   shape, fewer than N columns) ends the call with an error naming it.
%
% Method
%   Gaussian elimination with row interchanges, choosing at each step the
%   first element of largest absolute value in the pivot column, the
%   multipliers formed with one reciprocal of the pivot.  The caller's a
%   is not changed.
%
%   Data of any size: when the largest element of a lies outside 2^-969 to
%   2^969 (about 2e-292 to 5e291), subnormal numbers among them (whose
%   pivots have no finite reciprocal), a is factorized multiplied by the
%   power of two that brings it into [1/2, 1) and U is multiplied back
%   exactly; L and IPIV are those of the scaled matrix.  Inside that range
%   the routine computes exactly as it always has.  An element of U that
%   underflows to zero on the way back counts as a zero pivot in INFO.
%
% See also orvenf, f07aef, lu.
  [varargout{1:nargout}] = orvenf ('f07adf', varargin{:});
end

%!demo
%! ## LU factors of a 3-by-3 matrix and Octave's lu of the same matrix.
%! a = [1 2 3; 4 5 6; 7 8 10];
%! [f, ipiv, info] = f07adf (a, 3, 3, 3)
%! L = tril (f, -1) + eye (3)
%! U = triu (f)
%! [Lo, Uo, p] = lu (a, "vector")

%!test
%! ## Main path: the interchanges and factors of lu (a, "vector"), for a
%! ## square and a wide matrix; the same as orvenf itself.
%! randn ("state", 4);
%! for sz = [6 6; 4 6]'
%!   m = sz(1);  n = sz(2);
%!   a = randn (m, n);
%!   [f, ipiv, info] = f07adf (a, m, m, n);
%!   assert (info, 0);
%!   assert (size (ipiv), [min(m, n) 1]);
%!   p = 1:m;
%!   for i = 1:numel (ipiv)
%!     p([i ipiv(i)]) = p([ipiv(i) i]);
%!   endfor
%!   [lo, uo, po] = lu (a, "vector");
%!   assert (p(:), po(:));
%!   assert (tril (f(:, 1:m), -1) + eye (m), lo, 1e-13);
%!   assert (triu (f), uo, 1e-13 * norm (a));
%! endfor
%! [f2, ipiv2, info2] = orvenf ("f07adf", a, m, m, n);
%! assert (isequal ({f, ipiv, info}, {f2, ipiv2, info2}));

%!test
%! ## Failure: an exactly zero pivot is reported in INFO, quietly.
%! [f, ipiv, info] = f07adf ([1 2; 2 4], 2, 2, 2);
%! assert (info, 2);
%! assert (f(2, 2), 0);

%!error <Hard failure in ORVEN Library routine F07ADF \(INFO = -4\)>
%! ## LDA below M is illegal: the call ends with an error (evalc keeps the
%! ## library's messages off the screen).
%! evalc ("[f, ipiv, info] = f07adf (ones (2, 3), 2, 3, 3);");
