% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01qdf (varargin)
% F01QDF  Multiply a real matrix by Q or Q' of the QR factorization of f01qcf.
%
% Call
%   [B, IFAIL] = f01qdf (a, lda, zeta, b, ldb, trans, wheret, m, n, ncolb, ifail)
%   [B, IFAIL] = orvenf ('f01qdf', a, lda, zeta, b, ldb, trans, wheret, m, n, ncolb, ifail)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the factorization A of f01qcf.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   zeta    real vector: ZETA of f01qcf, at least N elements when WHERET
%           is "S" (not read when it is "I").
%   b       real LDB-by-l matrix, l >= NCOLB: the matrix B in its first M
%           rows and NCOLB columns.
%   ldb     integer, leading dimension: the number of rows of b, at least M.
%   trans   one character: "N" for Q*B, "T" or "C" for Q'*B (either case).
%   wheret  one character: "S" when zeta_k is in ZETA(k), "I" when it is
%           in A(k,k) instead (either case).
%   m       integer, size: the number of rows of A and B, at least N.
%   n       integer, size: the number of reflectors, at least 0.
%   ncolb   integer, size: the number of columns of B, at least 0.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   B       real LDB-by-l: Q*B or Q'*B in the first M rows and NCOLB
%           columns; the rest unchanged.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: TRANS or WHERET not one of the
%               letters, M < N, N < 0, LDA < M, NCOLB < 0 or LDB < M.  Each
%               is reported with its value, then the number of errors.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01QDF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than N columns in a,
%   fewer than N elements in zeta, fewer than NCOLB columns in b) always
%   ends the call with an error that names it.
%
% Method
%   The reflectors H_1..H_N are applied one after another (H_N first for
%   Q*B); a reflector with zeta_k = 0 is skipped.  The caller's arrays are
%   not changed.
%
%   Data of any size: the product takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and Q'*B follows a
%   scaling of b by a power of two (the reflectors do not scale).
%
% See also orvenf, f01qcf, f01qef.
  [varargout{1:nargout}] = orvenf ('f01qdf', varargin{:});
end

%!demo
%! ## Q'*b of a least-squares problem, then the solution from R.
%! a = [1 1; 1 2; 1 3; 1 4];  b = [6; 5; 7; 10];
%! [f, zeta, ifail] = f01qcf (a, 4, 4, 2, 0);
%! [c, ifail] = f01qdf (f, 4, zeta, b, 4, "T", "S", 4, 2, 1, 0);
%! x = triu (f(1:2, :)) \ c(1:2)
%! mldivide = a \ b

%!test
%! ## Main path: Q' then Q gives B back; "C" is "T" and "I" is "S".
%! randn ("state", 5);
%! a = randn (7, 4);  b = randn (7, 2);
%! [f, zeta, ifail] = f01qcf (a, 7, 7, 4, 0);
%! [c, ifail] = f01qdf (f, 7, zeta, b, 7, "T", "S", 7, 4, 2, 0);
%! assert (ifail, 0);
%! [c2, ifail] = f01qdf (f, 7, zeta, b, 7, "c", "s", 7, 4, 2, 0);
%! assert (isequal (c, c2));
%! fi = f;  fi(sub2ind ([7 4], 1:4, 1:4)) = zeta;
%! [c3, ifail] = f01qdf (fi, 7, 0, b, 7, "T", "I", 7, 4, 2, 0);
%! assert (isequal (c, c3));
%! [b2, ifail] = f01qdf (f, 7, zeta, c, 7, "N", "S", 7, 4, 2, 0);
%! assert (b2, b, 1e-14 * norm (b));

%!test
%! ## Failure: an unknown TRANS; with IFAIL = 1 on entry the call returns
%! ## quietly and B is unchanged.
%! [b, ifail] = f01qdf (eye (2), 2, [1; 0], [1; 2], 2, "X", "S", 2, 2, 1, 1);
%! assert (ifail, -1);
%! assert (b, [1; 2]);

%!error <Hard failure in ORVEN Library routine F01QDF \(IFAIL = -1\)>
%! evalc ("[b, ifail] = f01qdf (eye (2), 2, [1; 0], [1; 2], 2, 'X', 'S', 2, 2, 1, 0);");
