% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = orvenf (varargin)
% ORVENF  Call a routine of the orven numerical linear-algebra library.
%
%   [r1, r2, ...] = orvenf ('name', a1, a2, ...)
%
% The first argument is the routine's six-character lower-case name; the
% others are its inputs in a fixed order, and the results are its outputs
% in a fixed order, ending with IFAIL (or INFO) where it has one.  Ask for
% exactly as many results as the routine returns.  Example:
%
%   a = [2 1 0; 1 2 1; 0 1 2];
%   [eval, ifail] = orvenf ('f02aaf', a, 3, 3, 1)
%
% Each routine also answers to its own name with the same arguments and
% results: f02aaf (a, 3, 3, 1) is orvenf ('f02aaf', a, 3, 3, 1).
% 'help f02aaf' explains every argument, result and error code of the
% routine, 'demo f02aaf' works an example and 'test f02aaf' runs its checks.
%
% Every argument is checked, and a wrong one (count, kind, shape, a size
% that the arrays do not have) ends the call with an error naming it; the
% caller's variables are never changed, and every result is a new array.
% IFAIL on entry selects what a numerical failure does: 1 returns quietly
% with the code in IFAIL, -1 returns after showing the library's messages,
% 0 shows the messages and ends the call with an error naming the routine
% and the code.  Whatever happens, the session goes on.
%
% The routines share out large problems among the processors; the results
% are the same bits at any thread count.  orvenf_threads reads and sets
% the number of threads.
%
% Routines by task:
%
% Linear systems
%   f07aef  solve A*X = B or A'*X = B with the LU factors of f07adf
%   f07fef  solve A*X = B with the Cholesky factor of f07fdf
%   f04arf  real system A*x = b, Crout LU with scaled pivoting
%   f04atf  real system A*x = b with iterative refinement
%   f04asf  positive-definite system, iterative refinement
%   f04adf  complex system A*X = B
%   f04faf  positive-definite tridiagonal system
%   f04mcf  solve with the variable-bandwidth factors of f01mcf
%   f04axf  sparse system with a supplied LU factorization
%           (orvenf_sparse_lu packs Octave's sparse LU for it)
%
% Least squares
%   f04jgf  least squares with rank determination, M >= N
%
% Factorizations
%   f07adf  LU factorization with partial pivoting
%   f07fdf  Cholesky factorization of a positive-definite matrix
%   f01mcf  L*D*L' of a variable-bandwidth positive-definite
%   f01qcf  QR factorization of a real matrix, M >= N
%   f01qdf  multiply by Q or Q' from f01qcf
%   f01qef  first columns of Q from f01qcf
%   f01rcf  QR factorization of a complex matrix, M >= N
%   f01rdf  multiply by Q or Q' from f01rcf
%   f01ref  first columns of Q from f01rcf
%
% Eigenproblems
%   f02aaf  eigenvalues of a real symmetric matrix
%   f02abf  eigenvalues and eigenvectors of a real symmetric matrix
%   f02aff  eigenvalues of a real general matrix
%   f02agf  eigenvalues and eigenvectors of a real general matrix
%   f02bbf  symmetric: eigenpairs in an interval, by bisection
%   f02adf  A*x = lambda*B*x, A symmetric, B pos. definite
%   f02aef  the same with eigenvectors
%   f02ajf  eigenvalues of a complex general matrix
%   f02akf  the same with eigenvectors
%   f02awf  eigenvalues of a complex Hermitian matrix
%   f02axf  the same with eigenvectors
%   f02bjf  A*x = lambda*B*x, real general, by the QZ algorithm
%   f02fjf  a few eigenpairs of a large symmetric operator
%
% Singular value decomposition
%   f02wef  SVD of a real matrix
%   f02xef  SVD of a complex matrix
%
% orvenf version 1.0.0.  Copyright (c) 2026 The orvenf developers;
% BSD-3-Clause licence (COPYING of the package, LICENSE of the sources).
% Documentation: besides these pages, README.md and docs/ at the top of the
% sources, also installed with the package in doc/ beside this file;
% 'news orvenf' tells what this version contains.
%
% See also orvenf_demo, orvenf_threads.

  % The compiled module beside this file takes precedence over it; this
  % body runs only when the module is missing.
  error ('orvenf: the compiled module orvenf.mex was not found; see README.md');
end
