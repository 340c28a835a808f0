% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01qef (varargin)
% F01QEF  The first columns of Q of the QR factorization of f01qcf.
%
% Call
%   [A, IFAIL] = f01qef (a, lda, zeta, ncolq, n, wheret, m, ifail)
%   [A, IFAIL] = orvenf ('f01qef', a, lda, zeta, ncolq, n, wheret, m, ifail)
%
% Arguments
%   a       real LDA-by-k matrix, k >= NCOLQ: the factorization A of
%           f01qcf in its first N columns.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   zeta    real vector: ZETA of f01qcf, at least min(N, NCOLQ) elements
%           when WHERET is "S" (not read when it is "I").
%   ncolq   integer, size: the number of columns of Q wanted, 0 to M.
%   n       integer, size: the number of reflectors, at least 0.
%   wheret  one character: "S" when zeta_k is in ZETA(k), "I" when it is
%           in A(k,k) instead (either case).
%   m       integer, size: the number of rows of A, at least N.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       real LDA-by-k: the first NCOLQ columns of Q in its first M rows
%           (R and the reflectors are lost); the rest unchanged.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: WHERET not one of the letters,
%               M < N, N < 0, NCOLQ < 0 or NCOLQ > M, or LDA < M.  Each is
%               reported with its value, then the number of errors.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01QEF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than NCOLQ columns in a,
%   too short a zeta) always ends the call with an error that names it.
%
% Method
%   Q is built from the last reflector back to the first, each column
%   formed when its reflector has been applied to the columns to its right;
%   with NCOLQ > N the extra columns start as columns of the identity.  The
%   caller's arrays are not changed.
%
%   Data of any size: Q depends on the reflectors alone, which do not scale;
%   f01qcf scales a matrix outside its safe range before it forms them.
%
% See also orvenf, f01qcf, f01qdf, qr.
  [varargout{1:nargout}] = orvenf ('f01qef', varargin{:});
end

%!demo
%! ## The economy-size Q of qr(A, 0), up to the signs of its columns.
%! a = [4 1; 2 3; 1 0; 2 2];
%! [f, zeta, ifail] = f01qcf (a, 4, 4, 2, 0);
%! [q, ifail] = f01qef (f, 4, zeta, 2, 2, "S", 4, 0)
%! [q0, r0] = qr (a, 0)

%!test
%! ## Main path: all M columns of Q, orthogonal, reproducing A.
%! randn ("state", 8);
%! a = randn (6, 3);
%! [f, zeta, ifail] = f01qcf (a, 6, 6, 3, 0);
%! [q, ifail] = f01qef ([f, zeros(6, 3)], 6, zeta, 6, 3, "S", 6, 0);
%! assert (ifail, 0);
%! assert (q' * q, eye (6), 1e-14);
%! assert (q(:, 1:3) * triu (f(1:3, :)), a, 1e-14 * norm (a));

%!test
%! ## Failure: NCOLQ > M; with IFAIL = 1 on entry the call returns quietly.
%! [q, ifail] = f01qef (eye (2), 2, [0; 0], 3, 2, "S", 2, 1);
%! assert (ifail, -1);

%!error <Hard failure in ORVEN Library routine F01QEF \(IFAIL = -1\)>
%! evalc ("[q, ifail] = f01qef (eye (2), 2, [0; 0], 2, 2, 'Q', 2, 0);");
