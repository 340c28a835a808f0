% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01ref (varargin)
% F01REF  The first columns of Q of the QR factorization of f01rcf.
%
% Call
%   [A, IFAIL] = f01ref (a, lda, theta, ncolq, n, wheret, m, ifail)
%   [A, IFAIL] = orvenf ('f01ref', a, lda, theta, ncolq, n, wheret, m, ifail)
%
% Arguments
%   a       complex LDA-by-k matrix, k >= NCOLQ: the factorization A of
%           f01rcf in its first N columns.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   theta   complex vector: THETA of f01rcf, at least min(N, NCOLQ)
%           elements when WHERET is "S" (not read when it is "I").
%   ncolq   integer, size: the number of columns of Q wanted, 0 to M.
%   n       integer, size: the number of reflectors, at least 0.
%   wheret  one character: "S" when theta_k is in THETA(k), "I" when it is
%           in A(k,k) instead (either case).
%   m       integer, size: the number of rows of A, at least N.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       complex LDA-by-k: the first NCOLQ columns of Q in its first M
%           rows (R and the reflectors are lost); the rest unchanged.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: WHERET not one of the letters,
%               M < N, N < 0, NCOLQ < 0 or NCOLQ > M, or LDA < M.  Each is
%               reported with its value, then the number of errors.  With
%               NCOLQ = 0 the call returns 0 at once, before any check.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01REF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than NCOLQ columns in a,
%   too short a theta) always ends the call with an error that names it.
%
% Method
%   Q is built from the last reflector back to the first, each column
%   formed when its reflector has been applied to the columns to its right;
%   a phase puts conj(theta_k) on the diagonal; with NCOLQ > N the extra
%   columns start as columns of the identity.  The caller's arrays are not
%   changed.
%
%   Data of any size: Q depends on the reflectors alone, which do not scale;
%   f01rcf scales a matrix outside its safe range before it forms them.
%
% See also orvenf, f01rcf, f01rdf, qr.
  [varargout{1:nargout}] = orvenf ('f01ref', varargin{:});
end

%!demo
%! ## The economy-size Q of qr(A, 0), up to a unit factor in each column.
%! a = [4 1i; 2 3; 1i 0; 2 2];
%! [f, theta, ifail] = f01rcf (a, 4, 4, 2, 0);
%! [q, ifail] = f01ref (f, 4, theta, 2, 2, "S", 4, 0)
%! [q0, r0] = qr (a, 0)

%!test
%! ## Main path: all M columns of Q, unitary, reproducing A.
%! randn ("state", 8);
%! a = complex (randn (6, 3), randn (6, 3));
%! [f, theta, ifail] = f01rcf (a, 6, 6, 3, 0);
%! [q, ifail] = f01ref ([f, zeros(6, 3)], 6, theta, 6, 3, "S", 6, 0);
%! assert (ifail, 0);
%! assert (q' * q, eye (6), 1e-14);
%! assert (q(:, 1:3) * triu (f(1:3, :)), a, 1e-14 * norm (a));
%! [q2, ifail2] = orvenf ("f01ref", [f, zeros(6, 3)], 6, theta, 6, 3, "S", 6, 0);
%! assert (isequal (q, q2) && ifail2 == 0);

%!test
%! ## Failure: NCOLQ > M; with IFAIL = 1 on entry the call returns quietly.
%! [q, ifail] = f01ref (complex (eye (2)), 2, [1; 0], 3, 2, "S", 2, 1);
%! assert (ifail, -1);

%!error <Hard failure in ORVEN Library routine F01REF \(IFAIL = -1\)>
%! evalc ("[q, ifail] = f01ref (complex (eye (2)), 2, [1; 0], 3, 2, 'S', 2, 0);");
