// kcppeer: an independent KCP peer (Debian's kcp-go, no encryption, no FEC) for the
// interoperability tests and benchmarks of our endpoint, on loopback only.
//
// Every mode uses the link settings: no-delay 1, interval 10 ms, fast resend 2, congestion
// control off, windows 1024/1024, MTU 1000. Listening modes print "READY <port>" on stdout.
//
//	kcppeer -mode raw-echo                 echo every message back, over the bare KCP object
//	kcppeer -mode raw-client -addr A -conv C -count N
//	                                       send N test messages to an echo peer at A, check the echoes
//	kcppeer -mode session-echo             echo server on the package's UDP sessions
//	kcppeer -mode session-rtt -addr A -count N -size S
//	                                       N ping-pong round trips of S bytes; prints "RTT <ns> ..." per trip
//	kcppeer -mode session-bulk -addr A -count N -size S
//	                                       N messages of S bytes, echoed back; prints "BULK <ns>"
//
// Test messages: message k has MessageSize(k) bytes, byte i is MessageByte(k, i); the C++
// tests use the same two functions.
package main

import (
	"encoding/binary"
	"flag"
	"fmt"
	"net"
	"os"
	"sort"
	"time"

	kcp "github.com/xtaci/kcp-go"
)

const maxTestMessage = 30 * 1024

// MessageSize: 1 byte, 30 KB and the one-segment boundaries first, then spread over the range.
func MessageSize(k uint32) int {
	fixed := []int{1, maxTestMessage, 975, 976, 977, 1952, 1953, 2}
	if int(k) < len(fixed) {
		return fixed[k]
	}
	x := k*2654435761 + 12345
	x ^= x >> 13
	return 1 + int(x%maxTestMessage)
}

func MessageByte(k uint32, i int) byte {
	return byte(k*7 + uint32(i)*131 + uint32(i>>8))
}

func makeMessage(k uint32) []byte {
	b := make([]byte, MessageSize(k))
	for i := range b {
		b[i] = MessageByte(k, i)
	}
	return b
}

func configure(k *kcp.KCP) {
	k.NoDelay(1, 10, 2, 1)
	k.WndSize(1024, 1024)
	k.SetMtu(1000)
}

type packet struct {
	data []byte
	from *net.UDPAddr
}

func readLoop(conn *net.UDPConn, out chan<- packet) {
	for {
		buf := make([]byte, 65536)
		n, from, err := conn.ReadFromUDP(buf)
		if err != nil {
			close(out)
			return
		}
		out <- packet{buf[:n], from}
	}
}

func listen() *net.UDPConn {
	conn, err := net.ListenUDP("udp4", &net.UDPAddr{IP: net.IPv4(127, 0, 0, 1)})
	if err != nil {
		fail("listen: %v", err)
	}
	fmt.Printf("READY %d\n", conn.LocalAddr().(*net.UDPAddr).Port)
	return conn
}

func fail(format string, args ...interface{}) {
	fmt.Fprintf(os.Stderr, "kcppeer: "+format+"\n", args...)
	os.Exit(1)
}

// rawEcho serves the first peer that sends a segment, with its conversation id.
func rawEcho() {
	conn := listen()
	packets := make(chan packet, 4096)
	go readLoop(conn, packets)
	var k *kcp.KCP
	var peer *net.UDPAddr
	tick := time.NewTicker(time.Millisecond)
	for {
		select {
		case p, ok := <-packets:
			if !ok {
				return
			}
			if k == nil {
				if len(p.data) < 24 {
					continue
				}
				peer = p.from
				k = kcp.NewKCP(binary.LittleEndian.Uint32(p.data), func(buf []byte, size int) {
					conn.WriteToUDP(buf[:size], peer)
				})
				configure(k)
			}
			if p.from.String() != peer.String() {
				continue
			}
			k.Input(p.data, true, true)
			for n := k.PeekSize(); n > 0; n = k.PeekSize() {
				msg := make([]byte, n)
				k.Recv(msg)
				k.Send(msg)
			}
			k.Update()
		case <-tick.C:
			if k != nil {
				k.Update()
			}
		}
	}
}

// rawClient sends count messages, keeping a bounded number in flight, and checks the echoes.
func rawClient(addr string, conv uint32, count uint32) {
	raddr, err := net.ResolveUDPAddr("udp4", addr)
	if err != nil {
		fail("address: %v", err)
	}
	conn, err := net.DialUDP("udp4", nil, raddr)
	if err != nil {
		fail("dial: %v", err)
	}
	k := kcp.NewKCP(conv, func(buf []byte, size int) { conn.Write(buf[:size]) })
	configure(k)
	packets := make(chan packet, 4096)
	go func() {
		for {
			buf := make([]byte, 65536)
			n, err := conn.Read(buf)
			if err != nil {
				close(packets)
				return
			}
			packets <- packet{buf[:n], nil}
		}
	}()
	var sent, received uint32
	deadline := time.After(60 * time.Second)
	tick := time.NewTicker(time.Millisecond)
	for received < count {
		for sent < count && sent-received < 64 {
			if k.Send(makeMessage(sent)) < 0 {
				fail("send %d refused", sent)
			}
			sent++
		}
		k.Update()
		select {
		case p, ok := <-packets:
			if !ok {
				fail("socket closed")
			}
			k.Input(p.data, true, true)
		case <-tick.C:
		case <-deadline:
			fail("timed out after %d of %d echoes", received, count)
		}
		for n := k.PeekSize(); n > 0; n = k.PeekSize() {
			msg := make([]byte, n)
			k.Recv(msg)
			want := makeMessage(received)
			if len(msg) != len(want) {
				fail("echo %d: %d bytes, want %d", received, len(msg), len(want))
			}
			for i := range msg {
				if msg[i] != want[i] {
					fail("echo %d: byte %d differs", received, i)
				}
			}
			received++
		}
	}
	fmt.Printf("OK %d\n", received)
}

func configureSession(s *kcp.UDPSession) {
	s.SetNoDelay(1, 10, 2, 1)
	s.SetWindowSize(1024, 1024)
	s.SetMtu(1000)
}

func sessionEcho() {
	l, err := kcp.ListenWithOptions("127.0.0.1:0", nil, 0, 0)
	if err != nil {
		fail("listen: %v", err)
	}
	fmt.Printf("READY %d\n", l.Addr().(*net.UDPAddr).Port)
	for {
		s, err := l.AcceptKCP()
		if err != nil {
			return
		}
		configureSession(s)
		go func(s *kcp.UDPSession) {
			defer s.Close()
			buf := make([]byte, 256*1024)
			for {
				n, err := s.Read(buf)
				if err != nil {
					return
				}
				if _, err := s.Write(buf[:n]); err != nil {
					return
				}
			}
		}(s)
	}
}

func dialSession(addr string) *kcp.UDPSession {
	s, err := kcp.DialWithOptions(addr, nil, 0, 0)
	if err != nil {
		fail("dial: %v", err)
	}
	configureSession(s)
	return s
}

func sessionRtt(addr string, count, size int) {
	s := dialSession(addr)
	defer s.Close()
	msg := make([]byte, size)
	buf := make([]byte, 256*1024)
	samples := make([]int64, 0, count)
	for i := 0; i < count; i++ {
		start := time.Now()
		if _, err := s.Write(msg); err != nil {
			fail("write: %v", err)
		}
		for got := 0; got < size; {
			n, err := s.Read(buf)
			if err != nil {
				fail("read: %v", err)
			}
			got += n
		}
		samples = append(samples, time.Since(start).Nanoseconds())
	}
	sort.Slice(samples, func(a, b int) bool { return samples[a] < samples[b] })
	fmt.Printf("RTT %d\n", samples[len(samples)/2])
}

func sessionBulk(addr string, count, size int) {
	s := dialSession(addr)
	defer s.Close()
	msg := make([]byte, size)
	buf := make([]byte, 256*1024)
	done := make(chan int64)
	start := time.Now()
	go func() {
		total := count * size
		for got := 0; got < total; {
			n, err := s.Read(buf)
			if err != nil {
				fail("read: %v", err)
			}
			got += n
		}
		done <- time.Since(start).Nanoseconds()
	}()
	for i := 0; i < count; i++ {
		if _, err := s.Write(msg); err != nil {
			fail("write: %v", err)
		}
	}
	fmt.Printf("BULK %d\n", <-done)
}

func main() {
	mode := flag.String("mode", "", "raw-echo, raw-client, session-echo, session-rtt or session-bulk")
	addr := flag.String("addr", "", "peer address host:port (client modes)")
	conv := flag.Uint("conv", 1, "conversation id (raw-client)")
	count := flag.Int("count", 2000, "messages or round trips")
	size := flag.Int("size", 64, "message size (session modes)")
	flag.Parse()
	switch *mode {
	case "raw-echo":
		rawEcho()
	case "raw-client":
		rawClient(*addr, uint32(*conv), uint32(*count))
	case "session-echo":
		sessionEcho()
	case "session-rtt":
		sessionRtt(*addr, *count, *size)
	case "session-bulk":
		sessionBulk(*addr, *count, *size)
	default:
		flag.Usage()
		os.Exit(2)
	}
}
