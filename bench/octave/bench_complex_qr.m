## The complex QR and SVD cases at order n, each timed against its built-in
## on the same complex matrix.  A routine that the module does not provide
## yet is skipped.
function bench_complex_qr (n, reps)
  a = complex (randn (n), randn (n));
  if (available ("f01rcf"))
    bench_ratio (sprintf ("f01rcf vs qr(A), complex   n=%d", n), ...
                 @() call_f01rcf (a, n), @() qr (a), reps);
  endif
endfunction

function call_f01rcf (a, n)
  [f, theta, ifail] = orvenf ("f01rcf", a, n, n, n, 1);
endfunction
