-- wrk script: the app's read exchange, as every app sends it after each weather fetch.
wrk.method = "POST"
wrk.path = "/tovrinLab/plemyRead.php"
wrk.body = "metodo=read&rn=30"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
