## -*- texinfo -*-
## @deftypefn {} {[@var{r1}, @var{r2}, @dots{}] =} orvenf (@var{name}, @var{a1}, @var{a2}, @dots{})
## Call a routine of the orven numerical linear-algebra library.
##
## @var{name} is the routine's six-character lower-case name; the remaining
## arguments are the routine's inputs in its fixed order, and the results are
## its outputs in their fixed order, ending with @code{IFAIL} (or @code{INFO})
## where the routine has one.  Every argument is checked, the caller's
## variables are never changed, and every result is a new array.  Example:
##
## @example
## a = [2 1 0; 1 2 1; 0 1 2];
## [eval, ifail] = orvenf ('f02aaf', a, 3, 3, 1)
## @end example
##
## @code{IFAIL} on entry selects what a failure does: 1 returns quietly with
## the code in @code{IFAIL}, -1 returns after showing the library's messages,
## 0 shows the messages and ends the call with an error.
##
## Routines:
## @table @code
## @item f07adf
## [A, IPIV, INFO] = orvenf ('f07adf', a, lda, m, n): LU factorization with partial pivoting
## @item f07aef
## [B, INFO] = orvenf ('f07aef', a, lda, ipiv, b, ldb, trans, n, nrhs): solve with the LU factors
## @item f07fdf
## [A, INFO] = orvenf ('f07fdf', a, lda, uplo, n): Cholesky factorization
## @item f07fef
## [B, INFO] = orvenf ('f07fef', a, lda, b, ldb, uplo, n, nrhs): solve with the Cholesky factor
## @item f02aaf
## [EVAL, IFAIL] = orvenf ('f02aaf', a, ia, n, ifail): eigenvalues of a real symmetric matrix
## @item f02abf
## [EVAL, V, IFAIL] = orvenf ('f02abf', a, ia, iv, n, ifail): eigenvalues and eigenvectors of a real symmetric matrix
## @item f02aff
## [EVALR, EVALI, ITS, IFAIL] = orvenf ('f02aff', a, ia, n, ifail): eigenvalues of a real general matrix
## @item f02agf
## [EVALR, EVALI, VR, VI, ITS, IFAIL] = orvenf ('f02agf', a, ia, ivr, ivi, n, ifail): eigenvalues and eigenvectors of a real general matrix
## @end table
##
## Not yet available (they answer "Routine not found."): f01mcf, f01qcf,
## f01qdf, f01qef, f01rcf, f01rdf, f01ref, f02adf, f02aef, f02ajf, f02akf,
## f02awf, f02axf, f02bbf, f02bjf, f02fjf, f02wef, f02xef, f04adf, f04arf,
## f04asf, f04atf, f04axf, f04faf, f04jgf, f04mcf.
## @end deftypefn

function varargout = orvenf (varargin)
  ## The compiled module beside this file takes precedence over it; this
  ## body runs only when the module is missing.
  error ("orvenf: the compiled module orvenf.mex was not found; build it (see README.md)");
endfunction
