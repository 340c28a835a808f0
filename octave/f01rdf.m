% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01rdf (varargin)
% F01RDF  Multiply a complex matrix by Q or Q' of the QR factorization of f01rcf.
%
% Call
%   [B, IFAIL] = f01rdf (a, lda, theta, b, ldb, m, n, ncolb, trans, wheret, ifail)
%   [B, IFAIL] = orvenf ('f01rdf', a, lda, theta, b, ldb, m, n, ncolb, trans, ...
%                        wheret, ifail)
%
% Arguments
%   a       complex LDA-by-k matrix, k >= N: the factorization A of f01rcf.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   theta   complex vector: THETA of f01rcf, at least N elements when
%           WHERET is "S" (not read when it is "I").
%   b       complex (or real) LDB-by-l matrix, l >= NCOLB: the matrix B in
%           its first M rows and NCOLB columns.
%   ldb     integer, leading dimension: the number of rows of b, at least M.
%   m       integer, size: the number of rows of A and B, at least N.
%   n       integer, size: the number of reflectors, at least 0.
%   ncolb   integer, size: the number of columns of B, at least 0.
%   trans   one character: "N" for Q*B, "C" for Q'*B (the conjugate
%           transpose; either case).
%   wheret  one character: "S" when theta_k is in THETA(k), "I" when it is
%           in A(k,k) instead (either case).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   B       complex LDB-by-l: Q*B or Q'*B in the first M rows and NCOLB
%           columns; the rest unchanged.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: TRANS or WHERET not one of the
%               letters, M < N, N < 0, LDA < M, NCOLB < 0 or LDB < M.  Each
%               is reported with its value, then the number of errors.
%               With N = 0 or NCOLB = 0 the call returns 0 at once, before
%               any check.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01RDF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than N columns in a,
%   fewer than N elements in theta, fewer than NCOLB columns in b) always
%   ends the call with an error that names it.
%
% Method
%   The reflectors 1..N are applied one after another (N first for Q*B),
%   each with its weight or the conjugate; a phase multiplies row k of B by
%   theta_k (Q'*B) or its conjugate (Q*B).  The caller's arrays are not
%   changed.
%
%   Data of any size: the product takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and Q*B or Q^H*B
%   follows a scaling of b by a power of two (the reflectors do not scale).
%
% See also orvenf, f01rcf, f01ref.
  [varargout{1:nargout}] = orvenf ('f01rdf', varargin{:});
end

%!demo
%! ## Q'*b of a complex least-squares problem, then the solution from R.
%! a = [1 1i; 1 2; 1i 3; 1 4];  b = [6; 5i; 7; 10];
%! [f, theta, ifail] = f01rcf (a, 4, 4, 2, 0);
%! [c, ifail] = f01rdf (f, 4, theta, b, 4, 4, 2, 1, "C", "S", 0);
%! x = triu (f(1:2, :)) \ c(1:2)
%! mldivide = a \ b

%!test
%! ## Main path: Q' then Q gives B back; "c" is "C" and "I" is "S".
%! randn ("state", 5);
%! a = complex (randn (7, 4), randn (7, 4));  b = complex (randn (7, 2), randn (7, 2));
%! [f, theta, ifail] = f01rcf (a, 7, 7, 4, 0);
%! [c, ifail] = f01rdf (f, 7, theta, b, 7, 7, 4, 2, "C", "S", 0);
%! assert (ifail, 0);
%! [c2, ifail] = f01rdf (f, 7, theta, b, 7, 7, 4, 2, "c", "s", 0);
%! assert (isequal (c, c2));
%! fi = f;  fi(sub2ind ([7 4], 1:4, 1:4)) = theta;
%! [c3, ifail] = f01rdf (fi, 7, 0, b, 7, 7, 4, 2, "C", "I", 0);
%! assert (isequal (c, c3));
%! [b2, ifail] = f01rdf (f, 7, theta, c, 7, 7, 4, 2, "N", "S", 0);
%! assert (b2, b, 1e-14 * norm (b));

%!test
%! ## Failure: "T" is no TRANS of f01rdf; with IFAIL = 1 on entry the call
%! ## returns quietly and B is unchanged.
%! [b, ifail] = f01rdf (eye (2), 2, [1; 0], [1; 2], 2, 2, 2, 1, "T", "S", 1);
%! assert (ifail, -1);
%! assert (b, [1; 2]);

%!error <Hard failure in ORVEN Library routine F01RDF \(IFAIL = -1\)>
%! evalc ("[b, ifail] = f01rdf (eye (2), 2, [1; 0], [1; 2], 2, 2, 2, 1, 'T', 'S', 0);");
