% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02adf (varargin)
% F02ADF  Eigenvalues of A*x = lambda*B*x, A symmetric, B positive definite.
%
% Call
%   [EVAL, IFAIL] = f02adf (a, ia, b, ib, n, ifail)
%   [EVAL, IFAIL] = orvenf ('f02adf', a, ia, b, ib, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the symmetric matrix A, given by its upper
%           triangle (diagonal included); the strictly lower triangle is
%           never read.
%   ia      integer, leading dimension: the number of rows of a.  Below N
%           it is the routine's error 2.  Rows N+1 to IA are ignored.
%   b       real IB-by-N matrix: the symmetric positive-definite matrix B,
%           given by its upper triangle likewise.
%   ib      integer, leading dimension: the number of rows of b (below N:
%           error 2).
%   n       integer, size: the order of the matrices, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVAL    real N-by-1: the eigenvalues in ascending order.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   B is not positive definite (its Cholesky factorization
%               broke down).  EVAL holds nothing useful.
%   IFAIL = 2   IA or IB is below N (nothing is read), or the QL iteration
%               used up its budget of 30*N iterations (for example because
%               a holds a NaN).
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the summary line of F02ADF is shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the same line, then the call ends with the error
%        "Hard failure in ORVEN Library routine F02ADF (IFAIL = code)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape) always ends the call with an
%   error that names it.
%
% Method
%   Cholesky factorization B = L*L', reduction to the symmetric standard
%   problem C*y = lambda*y with C = inv(L)*A*inv(L)', Householder reduction
%   of C to tridiagonal form and the shifted QL iteration, as f02aaf.  The
%   caller's a and b are not changed.
%
%   Data of any size: a and b are measured apart, by their upper triangles;
%   one whose largest element lies outside 2^-969 to 2^969 (about 2e-292 to
%   5e291) is worked on multiplied by the power of two that brings it into
%   [1/4, 1) (an even power for b, so that its Cholesky factor scales
%   exactly), and the eigenvalues are multiplied back by b's power over a's.
%   Subnormal data are handled this way too.  Inside that range the routine
%   computes exactly as it always has.
%
% See also orvenf, f02aef, f02aaf, eig.
  [varargout{1:nargout}] = orvenf ('f02adf', varargin{:});
end

%!demo
%! ## A*x = lambda*B*x with B positive definite: the same eigenvalues as
%! ## Octave's eig(A, B).
%! a = [2 1 0; 1 3 1; 0 1 4];
%! b = [4 1 0; 1 4 1; 0 1 4];
%! [eval, ifail] = f02adf (a, 3, b, 3, 3, 1)
%! octave_eig = eig (a, b)

%!test
%! ## Main path: the eigenvalues of eig(A, B), ascending; the lower
%! ## triangles are not read; the same as orvenf itself.
%! randn ("state", 3);
%! a = randn (8);  a = a + a';
%! b = randn (8);  b = b * b' + 8 * eye (8);
%! [ev, ifail] = f02adf (triu (a), 8, triu (b), 8, 8, 0);
%! assert (ifail, 0);
%! assert (ev, sort (eig (a, b)), 1e-13 * norm (a) * norm (inv (b)));
%! [ev2, ifail2] = orvenf ("f02adf", a, 8, b, 8, 8, 0);
%! assert (isequal ({ev, ifail}, {ev2, ifail2}));

%!test
%! ## Failure: B indefinite; with IFAIL = 1 on entry the call returns
%! ## quietly with code 1.
%! [ev, ifail] = f02adf (eye (2), 2, [1 0; 0 -1], 2, 2, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02ADF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[ev, ifail] = f02adf (eye (2), 2, [1 0; 0 -1], 2, 2, 0);");
