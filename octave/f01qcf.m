% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01qcf (varargin)
% F01QCF  QR factorization of a real M-by-N matrix, M >= N.
%
% Call
%   [A, ZETA, IFAIL] = f01qcf (a, lda, m, n, ifail)
%   [A, ZETA, IFAIL] = orvenf ('f01qcf', a, lda, m, n, ifail)
%
% Arguments
%   a       real LDA-by-k matrix, k >= N: the matrix A in its first M rows
%           and N columns.  Rows beyond M and columns beyond N are
%           returned unchanged.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   m       integer, size: the number of rows of A, at least N.
%   n       integer, size: the number of columns of A, at least 0 (0 does
%           nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       real LDA-by-k: R (N-by-N upper triangular) in the upper
%           triangle; below the diagonal of column k the vector z_k of the
%           reflector H_k = I - u*u', u = (zeta_k; z_k), acting on rows
%           k..M.  A = Q*[R; 0] with Q = H_1*H_2*...*H_N.
%   ZETA    real max(N,1)-by-1: zeta_k, 0 for no reflector, otherwise
%           between 1 and sqrt(2); ZETA(N) = 0 when M = N.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: M < N, N < 0 or LDA < M.  Each is
%               reported with its value, then the number of errors.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01QCF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than N columns in a)
%   always ends the call with an error that names it.
%
% Method
%   Householder reflectors, one per column, generated without overflow;
%   f01qdf multiplies by Q or Q' and f01qef forms the columns of Q.  The
%   sign of R(k,k) is opposite to that of A(k,k) after the earlier steps,
%   so R agrees with qr(A) up to the signs of its rows.  The caller's
%   arrays are not changed.
%
%   Data of any size: when the largest element of a lies outside 2^-969 to
%   2^969 (about 2e-292 to 5e291), subnormal numbers among them, a is
%   factorized multiplied by the power of two that brings it into [1/2, 1)
%   and R is multiplied back exactly; the reflectors do not scale.  Inside
%   that range the routine computes exactly as it always has.
%
% See also orvenf, f01qdf, f01qef, f02wef, qr.
  [varargout{1:nargout}] = orvenf ('f01qcf', varargin{:});
end

%!demo
%! ## R as from qr, up to the signs of its rows.
%! a = [4 1 2; 2 3 1; 1 0 5; 2 2 2];
%! [f, zeta, ifail] = f01qcf (a, 4, 4, 3, 0);
%! r = triu (f(1:3, :))
%! [~, r0] = qr (a, 0);
%! difference_from_qr = max (max (abs (abs (r) - abs (r0))))

%!test
%! ## Main path: Q*[R; 0] reproduces A; the same as orvenf itself.
%! randn ("state", 3);
%! a = randn (9, 5);
%! [f, zeta, ifail] = f01qcf (a, 9, 9, 5, 0);
%! assert (ifail, 0);
%! assert (size (zeta), [5 1]);
%! [q, ifail] = f01qef ([f, zeros(9, 4)], 9, zeta, 9, 5, "S", 9, 0);
%! assert (q * [triu(f(1:5, :)); zeros(4, 5)], a, 1e-13 * norm (a));
%! [f2, zeta2, ifail2] = orvenf ("f01qcf", a, 9, 9, 5, 0);
%! assert (isequal (f, f2) && isequal (zeta, zeta2) && ifail2 == 0);

%!test
%! ## Failure: M < N; with IFAIL = 1 on entry the call returns quietly.
%! [f, zeta, ifail] = f01qcf (ones (2, 3), 2, 2, 3, 1);
%! assert (ifail, -1);
%! assert (f, ones (2, 3));

%!error <Hard failure in ORVEN Library routine F01QCF \(IFAIL = -1\)>
%! evalc ("[f, zeta, ifail] = f01qcf (ones (2, 3), 2, 2, 3, 0);");
