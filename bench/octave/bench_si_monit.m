## Progress reports of the f02fjf benchmark: ignored.
function bench_si_monit (varargin)
endfunction
