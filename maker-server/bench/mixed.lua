-- wrk script: nine reads to one write, so that the read cache keeps being dropped. Each
-- write comes from a new installation, as in write.lua; the tag is the first argument.
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end

local tag = "0"
function init(args)
  tag = args[1] or "0"
end

local counter = 0
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function request()
  counter = counter + 1
  if counter % 10 ~= 0 then
    return wrk.format("POST", "/tovrinLab/plemyRead.php", headers, "metodo=read&rn=30")
  end
  local body = "metodo=write&meteo_conditions=113&my_location=Mixed%20City"
    .. "&temperature=20&humidity=50&uuid=uid" .. tag .. (id or 0) .. "." .. counter
  return wrk.format("POST", "/tovrinLab/plemyWrite.php", headers, body)
end
