# The request and response readers of the web connection (HTTP itself is read by libmicrohttpd and
# libcurl).
talbrix_fuzz_target(gateway_request FuzzGatewayRequest GatewayRequestTarget.cpp Talbrix::platform)
