% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f01rcf (varargin)
% F01RCF  QR factorization of a complex M-by-N matrix, M >= N.
%
% Call
%   [A, THETA, IFAIL] = f01rcf (a, lda, m, n, ifail)
%   [A, THETA, IFAIL] = orvenf ('f01rcf', a, lda, m, n, ifail)
%
% Arguments
%   a       complex (or real) LDA-by-k matrix, k >= N: the matrix A in its
%           first M rows and N columns.  Rows beyond M and columns beyond N
%           are returned unchanged.
%   lda     integer, leading dimension: the number of rows of a, at least M.
%   m       integer, size: the number of rows of A, at least N.
%   n       integer, size: the number of columns of A, at least 0 (0 does
%           nothing and checks nothing).
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   A       complex LDA-by-k: R (N-by-N upper triangular, real diagonal) in
%           the upper triangle; below the diagonal of column k the vector
%           z_k of reflector k, which acts on rows k..M.  A = Q*[R; 0].
%   THETA   complex max(N,1)-by-1: theta_k.  0: no reflector.  Real part
%           <= 0, nonzero: a phase of modulus 1 (row k of R is row k times
%           theta_k).  Real part > 0: R was made with I - g*u*u', u =
%           (real(theta_k); z_k), g = 1 + i*imag(theta_k), and Q holds
%           I - conj(g)*u*u'.  When M = N, theta_N makes R(N,N) real.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = -1  an argument is invalid: M < N or LDA < M.  Each is reported
%               with its value, then the number of errors.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F01RCF (IFAIL = -1)".
%   A wrong argument (count, kind, shape, fewer than N columns in a)
%   always ends the call with an error that names it.
%
% Method
%   Complex Householder reflectors, one per column, generated without
%   overflow; each leaves a real diagonal element, so R agrees with qr(A)
%   up to a unit factor in each row.  f01rdf multiplies by Q or Q' and
%   f01ref forms the columns of Q.  The caller's arrays are not changed.
%
%   Data of any size: when the largest real or imaginary part of a lies
%   outside 2^-969 to 2^969 (about 2e-292 to 5e291), subnormal numbers among
%   them, a is factorized multiplied by the power of two that brings it into
%   [1/2, 1) and R is multiplied back exactly; the reflectors do not scale.
%   Inside that range the routine computes exactly as it always has.
%
% See also orvenf, f01rdf, f01ref, f01qcf, qr.
  [varargout{1:nargout}] = orvenf ('f01rcf', varargin{:});
end

%!demo
%! ## R with a real diagonal; |R| as from qr.
%! a = [4+1i 1 2i; 2 3-1i 1; 1i 0 5; 2 2 2+2i];
%! [f, theta, ifail] = f01rcf (a, 4, 4, 3, 0);
%! r = triu (f(1:3, :))
%! [~, r0] = qr (a, 0);
%! difference_from_qr = max (max (abs (abs (r) - abs (r0))))

%!test
%! ## Main path: Q*[R; 0] reproduces A; the same as orvenf itself.
%! randn ("state", 3);
%! a = complex (randn (9, 5), randn (9, 5));
%! [f, theta, ifail] = f01rcf (a, 9, 9, 5, 0);
%! assert (ifail, 0);
%! assert (size (theta), [5 1]);
%! assert (imag (diag (f(1:5, :))), zeros (5, 1));
%! [q, ifail] = f01ref ([f, zeros(9, 4)], 9, theta, 9, 5, "S", 9, 0);
%! assert (q * [triu(f(1:5, :)); zeros(4, 5)], a, 1e-13 * norm (a));
%! [f2, theta2, ifail2] = orvenf ("f01rcf", a, 9, 9, 5, 0);
%! assert (isequal (f, f2) && isequal (theta, theta2) && ifail2 == 0);

%!test
%! ## Failure: M < N; with IFAIL = 1 on entry the call returns quietly.
%! [f, theta, ifail] = f01rcf (ones (2, 3), 2, 2, 3, 1);
%! assert (ifail, -1);
%! assert (f, ones (2, 3));

%!error <Hard failure in ORVEN Library routine F01RCF \(IFAIL = -1\)>
%! evalc ("[f, theta, ifail] = f01rcf (ones (2, 3), 2, 2, 3, 0);");
